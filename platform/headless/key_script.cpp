#include "platform/headless/key_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

bool ParseTime(const std::string& text, Nanoseconds& time) {
    double seconds = 0;
    const char* end = text.data() + text.size();
    auto [next, error] = std::from_chars(text.data(), end, seconds);
    // A day is far more than any run; it also keeps the nanoseconds in range.
    if (error != std::errc() || next != end || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400) {
        return false;
    }
    time = std::llround(seconds * 1e9);
    return true;
}

}  // namespace

KeyScript ParseKeyScript(std::istream& in) {
    KeyScript script;
    std::string line;
    Nanoseconds previous = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string time, action, name, extra;
        if (!(fields >> time)) {
            continue;
        }
        auto fail = [&](const std::string& what) {
            script.events.clear();
            script.error = "line " + std::to_string(number) + ": " + what;
            return script;
        };
        if (!(fields >> action >> name) || (fields >> extra)) {
            return fail("expected '<seconds> <down|up|tap> <key>'");
        }
        Nanoseconds at = 0;
        if (!ParseTime(time, at)) {
            return fail("'" + time + "' is not a time in seconds");
        }
        if (at < previous) {
            return fail("time " + time + " goes back before the line above");
        }
        const auto key = KeyByName(name);
        if (!key) {
            return fail("unknown key '" + name + "'");
        }
        if (action == "down" || action == "tap") {
            script.events.push_back({at, *key, true});
        }
        if (action == "up") {
            script.events.push_back({at, *key, false});
        } else if (action == "tap") {
            script.events.push_back({at + TapLength, *key, false});
        } else if (action != "down") {
            return fail("'" + action + "' is not down, up or tap");
        }
        previous = at;
    }
    return script;
}
