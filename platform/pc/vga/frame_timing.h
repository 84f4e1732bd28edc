// When the beam is where: a frame of lines, each a run of dots at the dot
// clock, as the CRT Controller's registers set them (register_timing.h).
// Mode 13h: 25.175 MHz dot clock, 800 dots a line (31.47 kHz), 449 lines a
// frame (70.086 Hz, 14.27 ms); lines 0-399 are displayed and vertical retrace
// (Input Status #1 bit 3) spans lines 412-413.
#pragma once

#include <cstdint>

#include "platform/pc/nanoseconds.h"

struct FrameTiming {
    std::int64_t dotClockKilohertz;
    int dotsPerLine;
    int displayedDots;  // dots of a line before horizontal display end
    int linesPerFrame;
    int displayEndLine;
    int retraceStartLine;
    int retraceEndLine;  // the first line after the retrace

    friend bool operator==(const FrameTiming&, const FrameTiming&) = default;
};

inline constexpr FrameTiming Mode13hTiming{25175, 800, 640, 449, 400, 412, 414};

inline constexpr int LinesPerFrame = Mode13hTiming.linesPerFrame;
inline constexpr int DisplayEndLine = Mode13hTiming.displayEndLine;
inline constexpr int RetraceStartLine = Mode13hTiming.retraceStartLine;
inline constexpr int RetraceEndLine = Mode13hTiming.retraceEndLine;

struct BeamPosition {
    std::int64_t frame;
    int line;
    int dot;  // within the line
};

// Frames counted from an origin, each with the same timing until Retime.
class FrameClock {
public:
    explicit FrameClock(const FrameTiming& timing = Mode13hTiming) : timing_(timing) {}

    const FrameTiming& Timing() const { return timing_; }
    // Line `line` of frame `frame` begins at this time.
    Nanoseconds LineStart(std::int64_t frame, int line) const { return DotStart(frame, line, 0); }
    // Dot `dot` of that line begins at this time.
    Nanoseconds DotStart(std::int64_t frame, int line, int dot) const;
    BeamPosition BeamAt(Nanoseconds time) const;
    bool InRetrace(Nanoseconds time) const;
    // Outside the displayed area: horizontal or vertical blanking.
    bool InBlanking(Nanoseconds time) const;
    // The first time after `time` at which InRetrace, or InBlanking, differs
    // from what it is at `time`.
    Nanoseconds NextRetraceChange(Nanoseconds time) const;
    Nanoseconds NextBlankingChange(Nanoseconds time) const;
    // The first display end (the picture a frame showed is complete) after `time`.
    Nanoseconds NextDisplayEnd(Nanoseconds time) const;
    // The registers changed at `time`: the frame the beam is in keeps its
    // number and start, and it and the frames after it take `timing`.
    void Retime(const FrameTiming& timing, Nanoseconds time);

private:
    FrameTiming timing_;
    Nanoseconds originTime_ = 0;
    std::int64_t originFrame_ = 0;
};

// Mode 13h from time 0, frame 0: the machine's timing until a program
// changes the registers' timing.
Nanoseconds LineStart(std::int64_t frame, int line);
BeamPosition BeamAt(Nanoseconds time);
