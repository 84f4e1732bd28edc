/*
 * Sends the capability queries, then collects reply bytes until they suffice, the buffer limit or
 * deadline is reached, the abandon descriptor reports an event, or input fails. The result holds
 * the capabilities as last parsed and the raw bytes behind them.
 */
#include "platform/terminal/capability_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

ProbedTerminal ProbeTerminal(TtySession& tty, TerminalCapabilities capabilities, std::chrono::milliseconds limit,
                             int abandon) {
    using Clock = std::chrono::steady_clock;
    tty.Write(CapabilityQueries);
    const auto deadline = Clock::now() + limit;
    std::string answers;
    TerminalCapabilities answered;
    while (true) {
        // Every pass reads all the answers so far, from what the environment said.
        answered = capabilities;
        if (ReadAnswers(answers, answered) || answers.size() >= AnswersRead) {
            break;
        }
        // Rounded up, so 0.4 ms left still waits 1 ms instead of ending early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        // POLLOUT is asked for only while output is pending; otherwise a writable terminal would
        // wake poll at once, every pass.
        pollfd watched[2] = {{tty.Fd(), static_cast<short>(POLLIN | (tty.Pending() ? POLLOUT : 0)), 0},
                             {abandon, POLLIN, 0}};
        const int ready = ::poll(watched, 2, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0 || watched[1].revents != 0) {
            break;
        }
        if ((watched[0].revents & POLLOUT) != 0) {
            tty.Flush();
        }
        // Input is tested before hangup, so bytes that arrived with it are still read.
        if ((watched[0].revents & POLLIN) == 0) {
            if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
                break;
            }
            continue;
        }
        char buffer[256];
        // The size check above keeps this count above zero, so a zero return means end of input.
        const ssize_t got = ::read(tty.Fd(), buffer, std::min(sizeof buffer, AnswersRead - answers.size()));
        if (got <= 0) {
            break;
        }
        answers.append(buffer, static_cast<std::size_t>(got));
    }
    return {answered, answers};
}
