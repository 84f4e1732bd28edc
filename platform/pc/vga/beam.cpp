#include "platform/pc/vga/beam.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/vga/text_scan_out.h"

namespace {

std::size_t RowBytes(const Picture& picture) { return static_cast<std::size_t>(picture.width) * 3; }

bool SameSize(const Picture& a, const Picture& b) { return a.width == b.width && a.height == b.height; }

bool GraphicsSized(const Picture& picture) {
    return picture.width == PictureWidth && picture.height == PictureHeight;
}

// Rows from the one `line` begins onwards, blank.
void BlankFrom(Picture& picture, int line) {
    const int row = std::min(picture.height, (line + 1) / (DisplayedLines / picture.height));
    std::fill(picture.rgb.begin() + static_cast<std::ptrdiff_t>(row) * static_cast<std::ptrdiff_t>(RowBytes(picture)),
              picture.rgb.end(), std::uint8_t{0});
}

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
    const int displayEnd = clock_.Timing().displayEndLine;
    if (!GraphicsMode(vga.graphics)) {
        // Text is composed whole at display end, its blinking by the frame.
        // Lines another mode drew earlier in this refresh stay, and below
        // them the refresh shows blank: the two pictures differ in size.
        nextLineStart_ = Never;
        if (endLine < displayEnd) {
            return;
        }
        if (nextLine_ > 0 && GraphicsSized(*composing_)) {
            BlankFrom(*composing_, nextLine_);
        } else {
            ScanOutText(vga, frame_, *composing_);
        }
        nextLine_ = endLine;
        return;
    }
    if (!GraphicsSized(*composing_)) {
        // From another mode's picture: the rows above the first line drawn
        // in this one are blank.
        SetPictureSize(*composing_, PictureWidth, PictureHeight);
        std::fill(composing_->rgb.begin(), composing_->rgb.end(), std::uint8_t{0});
    }
    if (coloursStale_) {
        ExpandColours(vga, colours_);
        coloursStale_ = false;
    }
    ScanOutLines(vga, colours_, *composing_, nextLine_, endLine, frameStart_);
    nextLine_ = endLine;
    nextLineStart_ = endLine < displayEnd ? clock_.LineStart(frame_, endLine) : Never;
}

int Beam::LastChangedRow() const {
    if (!SameSize(*composing_, *presented_)) {
        return composing_->height - 1;
    }
    const std::size_t rowBytes = RowBytes(*composing_);
    for (int row = composing_->height - 1; row >= 0; --row) {
        const std::size_t at = static_cast<std::size_t>(row) * rowBytes;
        if (std::memcmp(composing_->rgb.data() + at, presented_->rgb.data() + at, rowBytes) != 0) {
            return row;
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

std::optional<Beam::ChangedRows> Beam::ChangedPicture() const {
    const int lastChanged = LastChangedRow();
    if (lastChanged < 0 && presentedAny_) {
        return std::nullopt;
    }
    const int scanned = lastChanged >= 0 ? FirstScanLineOf(lastChanged + 1, composing_->height) : DisplayedLines;
    return ChangedRows{lastChanged + 1,
                       clock_.LineStart(frame_, std::min(scanned, clock_.Timing().displayEndLine))};
}

Beam::Completed Beam::Present(const ChangedRows& changed) {
    presentedAny_ = true;
    if (!SameSize(*composing_, *presented_)) {
        SetPictureSize(*presented_, composing_->width, composing_->height);
    }
    std::memcpy(presented_->rgb.data(), composing_->rgb.data(),
                static_cast<std::size_t>(changed.rows) * RowBytes(*composing_));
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
