// The front ends: each runs the program on our model of the PC and returns
// the process's exit status.
#pragma once

#include "platform/command_line.h"

int RunHeadless(const CommandLine& options);

// Draws in the controlling terminal (/dev/tty).
int RunTerminal(const CommandLine& options);
// Whether standard output or the controlling terminal is a terminal.
bool TerminalAvailable();
