// The front ends: each runs the program on our model of the PC and returns
// the process's exit status.
#pragma once

#include "platform/command_line.h"

int RunHeadless(const CommandLine& options);
