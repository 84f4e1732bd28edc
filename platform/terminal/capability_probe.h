// Asks the terminal what it can show, and waits a short while for the
// answers: a terminal that answers nothing costs `limit` once, at the start.
// It gives up at once when `abandon` turns readable (the run has ended).
#pragma once

#include <chrono>
#include <string>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/tty_session.h"

struct ProbedTerminal {
    TerminalCapabilities capabilities;
    // Every byte read: the answers, what came with them, and maybe the start
    // of an answer whose rest the terminal has still to send.
    std::string read;
};

// Reads at most AnswersRead bytes: the answers take a few hundred, and a
// terminal that sends more is left to the key decoder, which drops answers.
inline constexpr std::size_t AnswersRead = 4096;

ProbedTerminal ProbeTerminal(TtySession& tty, TerminalCapabilities capabilities, std::chrono::milliseconds limit,
                             int abandon);
