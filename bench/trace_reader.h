// Reading the trace a front end writes with --trace, while it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TraceLine {
    double seconds = 0;
    bool frame = false;     // else a key event
    std::int64_t number = 0;  // frame: the model's refresh
    std::string hash;       // frame
    std::string key;        // key event: name
    std::string action;     // key event: down, up or repeat
};

// One complete line of a trace, without its newline.
TraceLine ParseTraceLine(const std::string& text);
// The complete lines of the trace at `path` so far.
std::vector<TraceLine> ReadTrace(const std::string& path);
