// Key scripts for headless runs: one event a line, "<seconds> <down|up|tap>
// <key>", '#' starts a comment. A tap is a press and, 0.1 s later, a release.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "platform/pc/frame_timing.h"
#include "platform/pc/pc_keys.h"

struct ScriptedKey {
    Nanoseconds time;
    PcKey key;
    bool down;
};

inline constexpr Nanoseconds TapLength = 100'000'000;

struct KeyScript {
    std::vector<ScriptedKey> events;
    std::string error;  // "line N: ...", when the script is not valid
};

// Times may not go backwards from one line to the next.
KeyScript ParseKeyScript(std::istream& in);
