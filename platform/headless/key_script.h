// Key scripts for headless runs: one event a line, "<seconds> <down|up|tap>
// <key>", '#' starts a comment. A tap is a press and, 0.1 s later, a release.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/vga/frame_timing.h"
#include "platform/pc/pc_keys.h"

struct ScriptedKey {
    Nanoseconds time;
    PcKey key;
    bool down;
};

inline constexpr Nanoseconds TapLength = 100'000'000;

struct KeyScript {
    std::vector<ScriptedKey> events;
    std::string error;  // "line N: ...", or why the script could not be read
};

// Times may not go backwards from one line to the next. Linear in the size of
// the text.
KeyScript ParseKeyScript(std::string_view text);

// The script in the file at `path`, "-" for standard input; an empty path is
// no script. A folder, an unreadable file or a closed standard input is an
// error, never an empty script. Reading is abandoned, with an error, once
// `abandon` (a descriptor, or -1 for none) turns readable: a run that ended
// meanwhile does not wait for the script's end.
KeyScript ReadKeyScript(const std::string& path, int abandon = -1);
