/*
 * Turns the text of a key script into a list of timed presses and releases. ReadKeyScript fetches
 * the text from a file or standard input through ReadAll, which can give up early, and
 * ParseKeyScript then goes through it line by line with SplitFields, ParseTime and KeyByName. The
 * first problem ends the work: the result then holds an error and no events, so a caller has to
 * look at the error first.
 */
#include "platform/headless/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/headless/key_name_suggestion.h"
#include "platform/kit/standard_descriptors.h"
#include "platform/quoted_text.h"

namespace {

bool ParseTime(std::string_view text, Nanoseconds& time) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    // The number must fill the whole field, so "1.5s" is refused. from_chars also accepts "inf"
    // and "nan", and a NaN would pass both range comparisons, hence the isfinite test.
    auto [next, error] = std::from_chars(text.data(), end, seconds);
    // A day is far more than any run; it also keeps the nanoseconds in range.
    if (error != std::errc() || next != end || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400) {
        return false;
    }
    // Rounded to the nearest nanosecond, not cut off: "1.5" gives 1500000000.
    time = std::llround(seconds * 1e9);
    return true;
}

// The carriage return is among the blanks so that lines ending in CR LF parse like the others.
constexpr std::string_view Blanks = " \t\r\v\f";

// Splits a line into up to `count` blank-separated fields; returns how many
// there were, counting one more if anything follows the last.
std::size_t SplitFields(std::string_view line, std::string_view* fields, std::size_t count) {
    std::size_t found = 0;
    for (;;) {
        const std::size_t start = line.find_first_not_of(Blanks);
        if (start == std::string_view::npos) {
            return found;
        }
        if (found == count) {
            return found + 1;
        }
        line.remove_prefix(start);
        // A field that runs to the end of the line has no blank after it; the minimum turns npos
        // into the line's length.
        const std::size_t end = std::min(line.find_first_of(Blanks), line.size());
        fields[found++] = line.substr(0, end);
        line.remove_prefix(end);
    }
}

std::string UnknownKey(std::string_view name) {
    std::string message = "unknown key " + QuotedText(name);
    if (const auto suggestion = SuggestKeyName(name)) {
        message += " (did you mean " + std::string(*suggestion) + "?)";
    }
    return message;
}

// Everything `fd` holds, or an empty string and `error` set.
std::string ReadAll(int fd, int abandon, std::string& error) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        return {};
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a folder, not a file";
        return {};
    }
    std::string text;
    if (S_ISREG(status.st_mode)) {
        text.reserve(static_cast<std::size_t>(status.st_size));  // one allocation, no copies as it grows
    }
    char buffer[1 << 16];
    for (;;) {
        pollfd ready[2] = {{fd, POLLIN, 0}, {abandon, POLLIN, 0}};
        // Waits for either descriptor, and looks at `abandon` first even when both are ready. With
        // no `abandon` the poll is skipped and the read below does the waiting.
        if (abandon >= 0 && ::poll(ready, 2, -1) > 0 && ready[1].revents != 0) {
            error = "abandoned";
            return {};
        }
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0) {
            return text;
        } else if (errno != EINTR) {
            // What was read so far is dropped; an interrupted read (EINTR) goes round again
            // instead.
            error = std::string("cannot read: ") + std::strerror(errno);
            return {};
        }
    }
}

}  // namespace

KeyScript ParseKeyScript(std::string_view text) {
    KeyScript script;
    Nanoseconds previous = 0;
    for (long long number = 1; !text.empty(); ++number) {
        // The last line may lack its newline: for 5 remaining characters without one, this gives
        // 5, and the removal below takes min(6, 5) = 5, which empties the text and ends the loop.
        const std::size_t newline = std::min(text.find('\n'), text.size());
        const std::string_view whole = text.substr(0, newline);
        text.remove_prefix(std::min(newline + 1, text.size()));
        // The comment is cut off for parsing only; `whole` keeps it for the error message.
        const std::string_view line = whole.substr(0, whole.find('#'));

        std::string_view fields[3];
        const std::size_t count = SplitFields(line, fields, 3);
        if (count == 0) {
            // Blank and comment lines still count, so the line number in an error matches the
            // file's.
            continue;
        }
        auto fail = [&](const std::string& what) {
            // Events from earlier lines go too, so a bad script is never half played.
            script.events.clear();
            script.error = "line " + std::to_string(number) + ": " + what;
            return script;
        };
        if (count != 3) {
            return fail(QuotedText(whole) + " is not '<seconds> <down|up|tap> <key>'");
        }
        const auto [time, action, name] = fields;
        Nanoseconds at = 0;
        if (!ParseTime(time, at)) {
            return fail(QuotedText(time) + " is not a time in seconds");
        }
        if (at < previous) {
            return fail("time " + QuotedText(time) + " goes back before the line above");
        }
        const auto key = KeyByName(name);
        if (!key) {
            return fail(UnknownKey(name));
        }
        // A tap passes through both tests: its press is added here and its release below. An
        // unknown action adds nothing and falls through to the error.
        if (action == "down" || action == "tap") {
            script.events.push_back({at, *key, true});
        }
        if (action == "up") {
            script.events.push_back({at, *key, false});
        } else if (action == "tap") {
            script.events.push_back({at + TapLength, *key, false});
        } else if (action != "down") {
            return fail(QuotedText(action) + " is not down, up or tap");
        }
        // The line's own time, not a tap's release, is the bound for the next line. Events can
        // therefore be out of time order: a tap at 1 s and a press at 1.05 s give 1, 1.1, 1.05.
        previous = at;
    }
    return script;
}

KeyScript ReadKeyScript(const std::string& path, int abandon) {
    if (path.empty()) {
        return {};
    }
    std::string error;
    std::string text;
    if (path == "-") {
        if (StandardInputWasClosed()) {
            return {{}, "standard input is closed"};
        }
        text = ReadAll(STDIN_FILENO, abandon, error);
    } else {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return {{}, std::string("cannot open: ") + std::strerror(errno)};
        }
        // The descriptor is closed whether or not the read failed; the error is looked at
        // afterwards.
        text = ReadAll(fd, abandon, error);
        ::close(fd);
    }
    if (!error.empty()) {
        return {{}, error};
    }
    return ParseKeyScript(text);
}
