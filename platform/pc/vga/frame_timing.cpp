#include "platform/pc/vga/frame_timing.h"

namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

// Dots and nanoseconds convert a whole millisecond at a time and then the
// rest of one: a time times the dot clock would pass 2^63 at 366,000 s, far
// inside the clock's range, while these products stay below 2^58 over all of it.

constexpr std::int64_t FloorDivide(std::int64_t a, std::int64_t b) {
    const std::int64_t quotient = a / b;
    return quotient * b > a ? quotient - 1 : quotient;
}

// The time `dots` take, rounded up.
Nanoseconds DotsDuration(std::int64_t dots, std::int64_t kilohertz) {
    const std::int64_t milliseconds = FloorDivide(dots, kilohertz);
    const std::int64_t rest = dots - milliseconds * kilohertz;
    return milliseconds * NanosecondsPerMillisecond + (rest * NanosecondsPerMillisecond + kilohertz - 1) / kilohertz;
}

// The dots in `time`, rounded down, also before the origin.
std::int64_t DotsIn(Nanoseconds time, std::int64_t kilohertz) {
    const std::int64_t milliseconds = FloorDivide(time, NanosecondsPerMillisecond);
    const std::int64_t rest = time - milliseconds * NanosecondsPerMillisecond;
    return milliseconds * kilohertz + rest * kilohertz / NanosecondsPerMillisecond;
}

}  // namespace

Nanoseconds FrameClock::DotStart(std::int64_t frame, int line, int dot) const {
    const std::int64_t lines = (frame - originFrame_) * timing_.linesPerFrame + line;
    // Rounded up, so that BeamAt(DotStart(f, l, d)) is exactly (f, l, d).
    return originTime_ + DotsDuration(lines * timing_.dotsPerLine + dot, timing_.dotClockKilohertz);
}

BeamPosition FrameClock::BeamAt(Nanoseconds time) const {
    // Rounded down, also before the origin, where a late read may ask.
    const std::int64_t dots = DotsIn(time - originTime_, timing_.dotClockKilohertz);
    const std::int64_t lines = FloorDivide(dots, timing_.dotsPerLine);
    const std::int64_t frames = FloorDivide(lines, timing_.linesPerFrame);
    return {originFrame_ + frames, static_cast<int>(lines - frames * timing_.linesPerFrame),
            static_cast<int>(dots - lines * timing_.dotsPerLine)};
}

bool FrameClock::InRetrace(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= timing_.retraceStartLine && beam.line < timing_.retraceEndLine;
}

bool FrameClock::InBlanking(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    return beam.line >= timing_.displayEndLine || beam.dot >= timing_.displayedDots;
}

Nanoseconds FrameClock::NextRetraceChange(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    if (beam.line < timing_.retraceStartLine) {
        return LineStart(beam.frame, timing_.retraceStartLine);
    }
    if (beam.line < timing_.retraceEndLine) {
        return LineStart(beam.frame, timing_.retraceEndLine);
    }
    return LineStart(beam.frame + 1, timing_.retraceStartLine);
}

Nanoseconds FrameClock::NextBlankingChange(Nanoseconds time) const {
    const BeamPosition beam = BeamAt(time);
    if (beam.line < timing_.displayEndLine && beam.dot < timing_.displayedDots) {
        return DotStart(beam.frame, beam.line, timing_.displayedDots);
    }
    // Blanking lasts from the end of a displayed line to the next one's start:
    // past the last displayed line, through to the next frame's first.
    if (beam.line + 1 < timing_.displayEndLine) {
        return LineStart(beam.frame, beam.line + 1);
    }
    return LineStart(beam.frame + 1, 0);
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
