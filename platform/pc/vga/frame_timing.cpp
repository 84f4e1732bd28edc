#include "platform/pc/vga/frame_timing.h"

namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

// Dots and nanoseconds convert a whole millisecond at a time and then the
// rest of one: a time times the dot clock would pass 2^63 at 366,000 s, far
// inside the clock's range, while these products stay below 2^58 over all of it.

// The time `dots` take, rounded up.
Nanoseconds DotsDuration(std::int64_t dots, std::int64_t kilohertz) {
    std::int64_t milliseconds = dots / kilohertz;
    std::int64_t rest = dots % kilohertz;
    if (rest < 0) {
        --milliseconds;
        rest += kilohertz;
    }
    return milliseconds * NanosecondsPerMillisecond + (rest * NanosecondsPerMillisecond + kilohertz - 1) / kilohertz;
}

// The dots in `time`, rounded toward zero.
std::int64_t DotsIn(Nanoseconds time, std::int64_t kilohertz) {
    return time / NanosecondsPerMillisecond * kilohertz + time % NanosecondsPerMillisecond * kilohertz / NanosecondsPerMillisecond;
}

}  // namespace

Nanoseconds FrameClock::LineStart(std::int64_t frame, int line) const {
    const std::int64_t lines = (frame - originFrame_) * timing_.linesPerFrame + line;
    // Rounded up, so that BeamAt(LineStart(f, l)) is exactly (f, l, 0).
    return originTime_ + DotsDuration(lines * timing_.dotsPerLine, timing_.dotClockKilohertz);
}

BeamPosition FrameClock::BeamAt(Nanoseconds time) const {
    const std::int64_t dots = DotsIn(time - originTime_, timing_.dotClockKilohertz);
    const std::int64_t lines = dots / timing_.dotsPerLine;
    return {originFrame_ + lines / timing_.linesPerFrame, static_cast<int>(lines % timing_.linesPerFrame),
            static_cast<int>(dots % timing_.dotsPerLine)};
}

bool FrameClock::InRetrace(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= timing_.retraceStartLine && beam.line < timing_.retraceEndLine;
}

bool FrameClock::InBlanking(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= timing_.displayEndLine || beam.dot >= timing_.displayedDots;
}

std::int64_t FrameClock::LastRetraceFrame(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= timing_.retraceStartLine ? beam.frame : beam.frame - 1;
}

Nanoseconds FrameClock::NextDisplayEnd(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    const std::int64_t frame = beam.line >= timing_.displayEndLine ? beam.frame + 1 : beam.frame;
    Nanoseconds end = LineStart(frame, timing_.displayEndLine);
    if (end <= time) {
        end = LineStart(frame + 1, timing_.displayEndLine);
    }
    return end;
}

void FrameClock::Retime(const FrameTiming& timing, Nanoseconds time) {
    const std::int64_t frame = BeamAt(time).frame;
    originTime_ = LineStart(frame, 0);
    originFrame_ = frame;
    timing_ = timing;
}

Nanoseconds LineStart(std::int64_t frame, int line) { return FrameClock().LineStart(frame, line); }

BeamPosition BeamAt(Nanoseconds time) { return FrameClock().BeamAt(time); }
