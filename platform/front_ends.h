// The front ends: each runs the program on our model of the PC and returns
// the process's exit status.
#pragma once

#include <string>

#include "platform/command_line.h"

int RunHeadless(const CommandLine& options);

// Draws in the controlling terminal (/dev/tty).
int RunTerminal(const CommandLine& options);
// Whether standard output or the controlling terminal is a terminal.
bool TerminalAvailable();

// Whether a window can be had here: starts SDL's video (kept for RunWindow),
// or says why not in `whyNot`.
bool OpenWindowDisplay(std::string& whyNot);
int RunWindow(const CommandLine& options);
