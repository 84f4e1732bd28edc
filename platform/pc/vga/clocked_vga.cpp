/*
 * Ties the adapter's registers to the frame clock and the beam. The caller asks NextEvent() for
 * the next due time and passes it to RunEvent(), which finishes a frame, takes the start address,
 * hands on a picture composed ahead or composes lines. Changes to the adapter wake an idle beam
 * through Changed(), and new register timing is taken up at a mode set or a display end.
 */
#include "platform/pc/vga/clocked_vga.h"

#include <algorithm>

#include "platform/pc/vga/register_timing.h"

ClockedVga::ClockedVga(const Clock& clock)
    : clock_(clock),
      adapter_(std::make_unique<VgaAdapter>()),
      nextDisplayEnd_(frames_.NextDisplayEnd(0)),
      nextRetraceStart_(RetraceStartAfter(0)) {}

void ClockedVga::Woke() {
    const Nanoseconds now = clock_.Now();
    beam_.Woke(now);
    // Retraces passed while idle took what the registers still held.
    nextRetraceStart_ = RetraceStartAfter(now);
}

// A beam already on or past the retrace's first line gets the next frame's retrace, so the result
// is later than `time` and an event just run is not due again.
Nanoseconds ClockedVga::RetraceStartAfter(Nanoseconds time) const {
    const BeamPosition beam = frames_.BeamAt(time);
    const std::int64_t frame = beam.line >= frames_.Timing().retraceStartLine ? beam.frame + 1 : beam.frame;
    return frames_.LineStart(frame, frames_.Timing().retraceStartLine);
}

void ClockedVga::SetMode(BiosVideoState& bios, std::uint8_t mode) {
    BiosSetVideoMode(*adapter_, bios, mode);
    Changed(true);
    RetimeIfChanged(clock_.Now());
}

// An idle beam leaves nextRetraceStart_ behind in the past, so it counts only while the beam is
// busy; Woke() brings it up to date.
Nanoseconds ClockedVga::NextEvent() const {
    return beam_.Busy()
               ? std::min({nextDisplayEnd_, beam_.NextLineStart(), beam_.PresentAt(), nextRetraceStart_})
               : nextDisplayEnd_;
}

void ClockedVga::BeforeWait(Nanoseconds until) {
    // A wait within the beam's next line (a program timing lines) is not
    // worth composing the rest of the refresh for.
    if (beam_.Busy() && until > beam_.NextLineStart()) {
        beam_.LookAhead(*adapter_, clock_.Now());
    }
}

std::optional<PresentedFrame> ClockedVga::RunEvent(Nanoseconds next, Nanoseconds time) {
    // Display end comes first: finishing the frame also composes its remaining lines, so a line
    // due at the same moment needs no event of its own.
    if (next >= nextDisplayEnd_) {
        return FinishFrame();
    }
    if (next == nextRetraceStart_) {
        beam_.TakeStartAddress(*adapter_);
        nextRetraceStart_ = RetraceStartAfter(next);
        return std::nullopt;
    }
    if (next == beam_.PresentAt()) {
        if (const std::optional<Beam::Completed> completed = beam_.PresentAhead()) {
            return Presented(*completed);
        }
        return std::nullopt;
    }
    // Nothing changes the adapter on the way: every line begun by `time` can
    // be composed at once.
    beam_.CatchUp(*adapter_, time);
    return std::nullopt;
}

// The picture is a reference to the beam's own buffer, which is reused for composing after another
// picture is presented; a receiver that needs it longer must copy it.
PresentedFrame ClockedVga::Presented(const Beam::Completed& completed) const {
    const Picture& picture = beam_.Presented();
    return PresentedFrame{completed.frame, completed.time, PictureHash(picture), picture};
}

std::optional<PresentedFrame> ClockedVga::FinishFrame() {
    const Nanoseconds end = nextDisplayEnd_;
    // The beam finishes under the timing its lines were scanned with; only then may the clock be
    // retimed.
    const std::optional<Beam::Completed> completed = beam_.FinishFrame(*adapter_);
    RetimeIfChanged(end);
    nextDisplayEnd_ = frames_.NextDisplayEnd(end);
    if (!completed) {
        return std::nullopt;
    }
    return Presented(*completed);
}

void ClockedVga::RetimeIfChanged(Nanoseconds time) {
    const FrameTiming timing = FrameTimingOf(*adapter_);
    // Registers that describe no frame, as may happen halfway through reprogramming, leave the old
    // timing running.
    if (timing == frames_.Timing() || !DescribesAFrame(timing)) {
        return;
    }
    frames_.Retime(timing, time);
    // The clock is retimed first, since the beam and both event times are worked out from it.
    beam_.Resync();
    nextDisplayEnd_ = frames_.NextDisplayEnd(time);
    nextRetraceStart_ = RetraceStartAfter(time);
}

std::uint8_t ClockedVga::ReadInputStatus(Nanoseconds time) {
    ResetAttributeFlipFlop(adapter_->attribute);
    if (frames_.InRetrace(time)) {
        return StatusVerticalRetrace | StatusDisplayDisabled;
    }
    return frames_.InBlanking(time) ? StatusDisplayDisabled : 0;
}

Nanoseconds ClockedVga::NextInputStatusChange(std::uint8_t bits, Nanoseconds time) const {
    Nanoseconds next = Never;
    // With neither bit asked for the answer stays Never; with both, the earlier change wins.
    if ((bits & StatusVerticalRetrace) != 0) {
        next = frames_.NextRetraceChange(time);
    }
    if ((bits & StatusDisplayDisabled) != 0) {
        next = std::min(next, frames_.NextBlankingChange(time));
    }
    return next;
}
