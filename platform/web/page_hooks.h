// What the page's host and the machine's two hooks for a host on one thread
// (run_ending_page.cpp, page_time_source.cpp) say to each other.
#pragma once

#include "platform/pc/machine.h"
#include "platform/pc/time_source.h"

// The real clock, whose sleeps await a timer or a wake instead of blocking.
TimeSource& PageTime();

// The run has ended; its frames stay suspended. Defined by the page's host.
void RunEndedOnPage(const RunOutcome& outcome);

// A key or a break reached the machine: a program waiting on the real clock
// looks again once the page's event handler has returned.
void WakeWaitingProgram();
