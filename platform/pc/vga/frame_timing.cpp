#include "platform/pc/vga/frame_timing.h"

namespace {

constexpr std::int64_t NanosecondsPerMillisecond = 1'000'000;

}  // namespace

Nanoseconds FrameClock::LineStart(std::int64_t frame, int line) const {
    const std::int64_t lines = (frame - originFrame_) * timing_.linesPerFrame + line;
    // Round up, so that BeamAt(LineStart(f, l)) is exactly (f, l, 0).
    return originTime_ + (lines * timing_.dotsPerLine * NanosecondsPerMillisecond + timing_.dotClockKilohertz - 1) /
                             timing_.dotClockKilohertz;
}

BeamPosition FrameClock::BeamAt(Nanoseconds time) const {
    const std::int64_t dots = (time - originTime_) * timing_.dotClockKilohertz / NanosecondsPerMillisecond;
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
