// Mode 13h timing: 25.175 MHz dot clock, 800 dots a line (31.47 kHz), 449
// lines a frame (70.086 Hz, 14.27 ms). Lines 0-399 are displayed; vertical
// retrace (Input Status #1 bit 3) spans lines 412-413.
#pragma once

#include <cstdint>

using Nanoseconds = std::int64_t;

inline constexpr int LinesPerFrame = 449;
inline constexpr int DisplayEndLine = 400;
inline constexpr int RetraceStartLine = 412;
inline constexpr int RetraceEndLine = 414;

// Line `line` of frame `frame` begins at this time; frame 0 starts at time 0.
Nanoseconds LineStart(std::int64_t frame, int line);

struct BeamPosition {
    std::int64_t frame;
    int line;
};
BeamPosition BeamAt(Nanoseconds time);

bool InRetrace(Nanoseconds time);
// The last frame whose retrace began at or before `time` (-1 if none yet).
std::int64_t LastRetraceFrame(Nanoseconds time);
// The first display end (the picture a frame showed is complete) after `time`.
Nanoseconds NextDisplayEnd(Nanoseconds time);
