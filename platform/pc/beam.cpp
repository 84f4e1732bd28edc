/*
 * Builds each refresh's picture line by line and reports it when it differs from the last one
 * presented. CatchUp composes up to the line the beam is on; FinishFrame composes the rest,
 * compares the two pictures and moves on to the next frame. Wherever nextLine_ moves,
 * nextLineStart_ moves with it, so that CatchUp needs just one comparison; it is Never once the
 * displayed lines are done.
 */
#include "platform/pc/beam.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t RowBytes = PictureWidth * 3;

}  // namespace

Beam::Beam(const FrameClock& clock)
    : clock_(clock), composing_(std::make_unique<Picture>()), presented_(std::make_unique<Picture>()) {
    Resync();
}

void Beam::Resync() {
    // Retiming keeps the frame's number and start; lines already composed stay.
    nextLineStart_ = nextLine_ < clock_.Timing().displayEndLine ? clock_.LineStart(frame_, nextLine_) : Never;
}

void Beam::Woke(Nanoseconds time) {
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
    if (coloursStale_) {
        ExpandColours(vga, colours_);
        coloursStale_ = false;
    }
    ScanOutLines(vga, colours_, *composing_, nextLine_, endLine);
    nextLine_ = endLine;
    nextLineStart_ = endLine < clock_.Timing().displayEndLine ? clock_.LineStart(frame_, endLine) : Never;
}

int Beam::LastChangedRow() const {
    for (int row = PictureHeight - 1; row >= 0; --row) {
        const std::size_t at = static_cast<std::size_t>(row) * RowBytes;
        if (std::memcmp(composing_->rgb + at, presented_->rgb + at, RowBytes) != 0) {
            return row;
        }
    }
    return -1;
}

std::optional<Beam::Completed> Beam::FinishFrame(const VgaAdapter& vga) {
    if (changed_) {
        changed_ = false;
        framesToCompare_ = 2;
    }
    std::optional<Completed> completed;
    if (framesToCompare_ > 0 || !presentedAny_) {
        framesToCompare_ = std::max(0, framesToCompare_ - 1);
        ComposeLines(vga, clock_.Timing().displayEndLine);
        const int lastChanged = LastChangedRow();
        if (lastChanged >= 0 || !presentedAny_) {
            presentedAny_ = true;
            // Rows below the last changed one match already, so they need no copy; a first picture
            // without differences gives -1 and copies nothing.
            std::memcpy(presented_->rgb, composing_->rgb, static_cast<std::size_t>(lastChanged + 1) * RowBytes);
            const int scanned = lastChanged >= 0 ? FirstScanLineOf(lastChanged + 1) : DisplayedLines;
            completed = Completed{frame_, clock_.LineStart(frame_, std::min(scanned, clock_.Timing().displayEndLine))};
        }
    }
    ++frame_;
    nextLine_ = 0;
    nextLineStart_ = clock_.LineStart(frame_, 0);
    return completed;
}
