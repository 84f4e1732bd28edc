// The front ends: each runs the program on our model of the PC and returns
// the process's exit status.
#pragma once

#include <string>

#include "platform/command_line.h"

int RunHeadless(const CommandLine& options);

// Whether a window can be had here: starts SDL's video (kept for RunWindow),
// or says why not in `whyNot`.
bool OpenWindowDisplay(std::string& whyNot);
int RunWindow(const CommandLine& options);
