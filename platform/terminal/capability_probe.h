// Asks the terminal what it can show, and waits a short while for the
// answers: a terminal that answers nothing costs `limit` once, at the start.
// It gives up at once when `abandon` turns readable (the run has ended).
#pragma once

#include <chrono>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/tty_session.h"

TerminalCapabilities ProbeTerminal(TtySession& tty, TerminalCapabilities capabilities,
                                   std::chrono::milliseconds limit, int abandon);
