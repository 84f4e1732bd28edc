#include "platform/pc/frame_timing.h"

namespace {

// Dot clock 25.175 MHz: a line of 800 dots lasts 800 / 25.175e6 s.
constexpr std::int64_t DotsPerLine = 800;
constexpr std::int64_t DotClockKilohertz = 25175;

// Lines completed by `time`, rounded down.
std::int64_t LinesAt(Nanoseconds time) {
    return time * DotClockKilohertz / (DotsPerLine * 1000000);
}

}  // namespace

Nanoseconds LineStart(std::int64_t frame, int line) {
    const std::int64_t lines = frame * LinesPerFrame + line;
    // Round up, so that BeamAt(LineStart(f, l)) is exactly (f, l).
    return (lines * DotsPerLine * 1000000 + DotClockKilohertz - 1) / DotClockKilohertz;
}

BeamPosition BeamAt(Nanoseconds time) {
    const std::int64_t lines = LinesAt(time);
    return {lines / LinesPerFrame, static_cast<int>(lines % LinesPerFrame)};
}

bool InRetrace(Nanoseconds time) {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= RetraceStartLine && beam.line < RetraceEndLine;
}

std::int64_t LastRetraceFrame(Nanoseconds time) {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= RetraceStartLine ? beam.frame : beam.frame - 1;
}

Nanoseconds NextDisplayEnd(Nanoseconds time) {
    const BeamPosition beam = BeamAt(time);
    const std::int64_t frame = beam.line >= DisplayEndLine ? beam.frame + 1 : beam.frame;
    Nanoseconds end = LineStart(frame, DisplayEndLine);
    if (end <= time) {
        end = LineStart(frame + 1, DisplayEndLine);
    }
    return end;
}
