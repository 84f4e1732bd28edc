#include "platform/kit/exit_status.h"

int ExitStatusOf(const RunOutcome& outcome) {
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
