/*
 * Carries a run's outcome to its starter by exception; a plain return counts as Stopped.
 */
#include "platform/pc/run_ending.h"

void EndRun(const RunOutcome& outcome) { throw RunEnded{outcome}; }

RunOutcome RunUntilEnded(void (*entry)()) {
    try {
        entry();
    } catch (const RunEnded& ended) {
        return ended.outcome;
    }
    return {RunOutcome::Ending::Stopped, 0, 0};
}
