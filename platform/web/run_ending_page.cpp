// The end of a run on the page, without exceptions: the host hears how it
// ended and the program's frames are suspended for good. The page runs
// again on a fresh instance, so nothing of them is ever resumed.
#include <emscripten.h>

#include "platform/pc/run_ending.h"
#include "platform/web/page_hooks.h"

namespace {

EM_ASYNC_JS(void, portrait_suspend_for_good, (), { await new Promise(() => {}); });

}  // namespace

void EndRun(const RunOutcome& outcome) {
    RunEndedOnPage(outcome);
    portrait_suspend_for_good();
    __builtin_unreachable();
}

RunOutcome RunUntilEnded(void (*entry)()) {
    entry();
    return {RunOutcome::Ending::Stopped, 0, 0};
}
