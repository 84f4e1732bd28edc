#include "platform/kit/exit_status.h"

int ExitStatusOf(const RunOutcome& outcome, int endingSignal) {
    if (endingSignal != 0) {
        return 128 + endingSignal;
    }
    switch (outcome.ending) {
        case RunOutcome::Ending::Exited:
            return outcome.status;
        case RunOutcome::Ending::TimeLimit:
            return TimeLimitStatus;
        case RunOutcome::Ending::Stopped:
            break;
    }
    // Stopped with no signal: the host gave up on a platform error.
    return PlatformErrorStatus;
}
