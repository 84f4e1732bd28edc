// The one way a run of the program ends, whatever ends it (the program's
// exit, a break at its closing write, the time limit, a stop). The program's
// frames hold nothing to release, so they are simply left: the native build
// unwinds them as an exception caught where the run began; a build without
// exceptions (the web page) suspends them for good and tells its host.
#pragma once

#include "platform/pc/run_outcome.h"

[[noreturn]] void EndRun(const RunOutcome& outcome);

// What the native EndRun throws, for a test that calls the machine's
// operations outside a run.
struct RunEnded {
    RunOutcome outcome;
};

// Calls `entry` until it ends the run, and says how. A host whose EndRun
// never comes back hears the outcome its own way.
RunOutcome RunUntilEnded(void (*entry)());
