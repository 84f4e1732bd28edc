// The exit statuses of the portrait command, the same for every front end
// (the session decides which ending counts: the first):
//   the program's own exit      its status: 0, or 255 on a break at the
//                               closing write (SIGINT is such a break)
//   SIGTERM and every other     128 + the signal, the host given back first
//   signal that ends the run    (SignalWatch)
//   a fault                     the signal's own death, the host given back
//   --until reached             3
//   a platform error            1, with a message
//   bad usage or a bad script   2
#pragma once

#include "platform/pc/machine.h"

inline constexpr int PlatformErrorStatus = 1;
inline constexpr int UsageErrorStatus = 2;
inline constexpr int TimeLimitStatus = 3;

// What a run of the program comes to when no signal ended it (the session
// gives 128 + n for signal n itself).
int ExitStatusOf(const RunOutcome& outcome);
