#include "platform/pc/vga/beam.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/pc/vga/text_line.h"

namespace {

std::size_t RowBytes(const Picture& picture) { return static_cast<std::size_t>(picture.width) * BytesPerPixel; }

bool SameSize(const Picture& a, const Picture& b) { return a.width == b.width && a.height == b.height; }

// Text blinks by the refresh: the refresh whose phase differs from the one
// before it shows a picture of its own though nothing else changed.
bool BlinkPhaseChanges(const VgaAdapter& vga, std::int64_t frame) {
    return !GraphicsMode(vga.graphics) && TextBlinks(vga) && TextBlinkAt(frame) != TextBlinkAt(frame - 1);
}

}  // namespace

Beam::Beam(const FrameClock& clock)
    : clock_(clock),
      composing_(std::make_unique<ScanLines>()),
      finished_(std::make_unique<Picture>()),
      presented_(std::make_unique<Picture>()) {
    Resync();
}

void Beam::Resync() {
    // Retiming keeps the frame's number and start; lines already composed stay.
    nextLineStart_ = nextLine_ < clock_.Timing().displayEndLine ? clock_.LineStart(frame_, nextLine_) : Never;
}

void Beam::Woke(Nanoseconds time) {
    if (ahead_) {
        ahead_ = false;
        presentAhead_.reset();
        const BeamPosition beam = clock_.BeamAt(time);
        const int displayEnd = clock_.Timing().displayEndLine;
        nextLine_ = beam.frame < frame_ ? 0 : std::min(beam.line + 1, displayEnd);
        nextLineStart_ = nextLine_ < displayEnd ? clock_.LineStart(frame_, nextLine_) : Never;
        return;
    }
    if (framesToCompare_ > 0 || !presentedAny_) {
        return;  // busy already: every line begun so far is composed
    }
    const BeamPosition beam = clock_.BeamAt(time);
    if (beam.frame != frame_) {
        return;
    }
    nextLine_ = std::max(nextLine_, std::min(beam.line + 1, clock_.Timing().displayEndLine));
    nextLineStart_ = nextLine_ < clock_.Timing().displayEndLine ? clock_.LineStart(frame_, nextLine_) : Never;
}

void Beam::ComposeTo(const VgaAdapter& vga, Nanoseconds time) {
    const BeamPosition beam = clock_.BeamAt(time);
    if (beam.frame < frame_) {
        return;  // between display end and the next frame's first line
    }
    const int displayEnd = clock_.Timing().displayEndLine;
    ComposeLines(vga, beam.frame > frame_ ? displayEnd : std::min(beam.line + 1, displayEnd));
}

void Beam::ComposeLines(const VgaAdapter& vga, int endLine) {
    if (endLine <= nextLine_) {
        return;
    }
    if (nextLine_ == 0) {
        // The refresh takes the size the registers give as it begins.
        composing_->Begin(ScanGeometryOf(vga), frameStart_);
    }
    if (coloursStale_) {
        composing_->ColoursChanged();
        coloursStale_ = false;
    }
    if (adapterStale_) {
        composing_->AdapterChanged();
        adapterStale_ = false;
    }
    const int displayEnd = clock_.Timing().displayEndLine;
    if (composing_->Geometry().text && endLine < displayEnd) {
        // Text is composed whole at display end, its blinking by the frame:
        // a text screen waiting for a key costs no wake-up a line.
        nextLineStart_ = Never;
        return;
    }
    composing_->Compose(vga, frame_, nextLine_, endLine);
    nextLine_ = endLine;
    nextLineStart_ = endLine < displayEnd ? clock_.LineStart(frame_, endLine) : Never;
}

int Beam::LastChangedRow() const {
    const Picture& now = *finished_;
    const Picture& before = *presented_;
    if (now.width != before.width || (now.height % before.height != 0 && before.height % now.height != 0)) {
        return now.height - 1;
    }
    // A picture of 400 lines against one of 200 rows: each row against the
    // lines it was drawn on.
    const std::size_t rowBytes = RowBytes(now);
    for (int row = now.height - 1; row >= 0; --row) {
        const int first = row * before.height / now.height;
        const int last = ((row + 1) * before.height - 1) / now.height;
        for (int other = first; other <= last; ++other) {
            if (std::memcmp(now.rgb.data() + static_cast<std::size_t>(row) * rowBytes,
                            before.rgb.data() + static_cast<std::size_t>(other) * rowBytes, rowBytes) != 0) {
                return row;
            }
        }
    }
    return -1;
}

void Beam::TakeStartAddress(const VgaAdapter& vga) { frameStart_ = FrameStartOffset(vga.crtc); }

void Beam::LookAhead(const VgaAdapter& vga, Nanoseconds time) {
    const BeamPosition beam = clock_.BeamAt(time);
    if (ahead_ || !Busy() || beam.frame > frame_) {
        return;
    }
    if (beam.frame < frame_ && beam.line < clock_.Timing().retraceStartLine) {
        // The retrace to come takes the start address as it is now.
        TakeStartAddress(vga);
    }
    ComposeTo(vga, time);
    ComposeLines(vga, clock_.Timing().displayEndLine);
    ahead_ = true;
    changedBeforeAhead_ |= changed_;
    changed_ = false;  // so the next change wakes the beam
    presentAhead_ = ChangedPicture();
}

std::optional<Beam::ChangedRows> Beam::ChangedPicture() {
    composing_->Finish(*finished_);
    const int lastChanged = LastChangedRow();
    if (lastChanged < 0 && presentedAny_ && SameSize(*finished_, *presented_)) {
        return std::nullopt;
    }
    const int linesPerRow = composing_->Geometry().lines / std::max(1, finished_->height);
    const int scanned = lastChanged >= 0 ? (lastChanged + 1) * linesPerRow : clock_.Timing().displayEndLine;
    return ChangedRows{lastChanged + 1, clock_.LineStart(frame_, std::min(scanned, clock_.Timing().displayEndLine))};
}

Beam::Completed Beam::Present(const ChangedRows& changed) {
    presentedAny_ = true;
    std::swap(finished_, presented_);
    return Completed{frame_, changed.drawn};
}

std::optional<Beam::Completed> Beam::PresentAhead() {
    if (!presentAhead_) {
        return std::nullopt;
    }
    const Completed completed = Present(*presentAhead_);
    presentAhead_.reset();
    return completed;
}

std::optional<Beam::Completed> Beam::FinishFrame(const VgaAdapter& vga) {
    if (changed_ || changedBeforeAhead_) {
        changed_ = false;
        changedBeforeAhead_ = false;
        framesToCompare_ = 2;
    } else if (BlinkPhaseChanges(vga, frame_)) {
        framesToCompare_ = std::max(framesToCompare_, 1);
    }
    std::optional<Completed> completed;
    if (framesToCompare_ > 0 || !presentedAny_) {
        framesToCompare_ = std::max(0, framesToCompare_ - 1);
        ComposeLines(vga, clock_.Timing().displayEndLine);
        if (const std::optional<ChangedRows> changed = ChangedPicture()) {
            completed = Present(*changed);
        }
    }
    ++frame_;
    nextLine_ = 0;
    nextLineStart_ = clock_.LineStart(frame_, 0);
    ahead_ = false;
    presentAhead_.reset();
    return completed;
}
