/*
 * Turns the adapter's registers and display memory into an RGB picture, one scan line at a time.
 * Begin fixes the geometry and start offset, Compose fills ranges of lines in a buffer the object
 * keeps, and Finish or HandOver delivers them. A record of the last line composed lets a line
 * fetched the same way be copied instead of drawn, and a repeat flag per line helps decide whether
 * a graphics picture can leave at half height. ScanOut runs the whole sequence for one refresh.
 */
#include "platform/pc/vga/scan_out.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/pc/vga/graphics_line.h"
#include "platform/pc/vga/text_line.h"

namespace {

constexpr unsigned EightBitPixelsPerClock = 4;
constexpr unsigned PlanarPixelsPerClock = 8;

// Vertical Display End with its bits 8 and 9 from Overflow bits 1 and 6.
int DisplayedLines(const CrtController& crtc) {
    // With Vertical Display End 8Fh and Overflow 1Fh, bit 1 adds 100h and bit 6 nothing: 18Fh is
    // 399, so 400 lines.
    return (crtc.verticalDisplayEnd | (crtc.overflow >> 1 & 1) << 8 | (crtc.overflow >> 6 & 1) << 9) + 1;
}

}  // namespace

void SetPictureSize(Picture& picture, int width, int height) {
    picture.width = width;
    picture.height = height;
    // The factors are widened before multiplying, so the byte count is not computed in int. Bytes
    // that survive the resize keep their old values.
    picture.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * BytesPerPixel);
}

ScanGeometry ScanGeometryOf(const VgaAdapter& vga) {
    const unsigned clocks = vga.crtc.horizontalDisplayEnd + 1u;
    const bool text = !GraphicsMode(vga.graphics);
    // A Horizontal Display End of 79 gives 80 clocks: 320 pixels at four a clock, 640 at eight,
    // 720 in nine-dot text.
    const unsigned perClock = text                             ? TextCellWidth(vga)
                              : EightBitPixels(vga.attribute) ? EightBitPixelsPerClock
                                                              : PlanarPixelsPerClock;
    return {static_cast<int>(clocks * perClock), DisplayedLines(vga.crtc), text};
}

void ScanLines::Begin(const ScanGeometry& geometry, unsigned frameStart) {
    frameStart_ = frameStart;
    last_.line = NoLine;
    if (geometry == geometry_) {
        return;
    }
    geometry_ = geometry;
    lines_.assign(static_cast<std::size_t>(geometry.lines) * LineBytes(), std::uint8_t{0});
    repeatsAbove_.assign(static_cast<std::size_t>(geometry.lines), false);
}

void ScanLines::Compose(const VgaAdapter& vga, std::int64_t refresh, int first, int end) {
    end = std::min(end, geometry_.lines);
    if (first >= end) {
        return;
    }
    if (ScanGeometryOf(vga) != geometry_) {
        std::memset(Line(first), 0, static_cast<std::size_t>(end - first) * LineBytes());
        // A false flag claims nothing; it only makes PairsRepeat compare the bytes.
        std::fill(repeatsAbove_.begin() + first, repeatsAbove_.begin() + end, false);
        last_.line = NoLine;
        return;
    }
    if (!coloursValid_) {
        ExpandColours(vga, colours_);
        coloursValid_ = true;
        // The line above was drawn in the old colours, so the next one must be drawn, not copied
        // from it.
        last_.line = NoLine;
    }
    for (int line = first; line < end; ++line) {
        ComposeLine(vga, refresh, line);
    }
}

void ScanLines::ComposeLine(const VgaAdapter& vga, std::int64_t refresh, int line) {
    LineKind kind = geometry_.text                  ? LineKind::Text
                    : EightBitPixels(vga.attribute) ? LineKind::EightBit
                                                    : LineKind::Planar;
    if (ScreenOff(vga.sequencer)) {
        kind = LineKind::Black;
    } else if (!PaletteFeedsScreen(vga.attribute)) {
        kind = LineKind::Overscan;
    }
    // The empty fetch makes consecutive black or overscan lines compare equal, so only the first
    // of a run is filled and the rest are copied.
    LineFetch fetch = kind == LineKind::Black || kind == LineKind::Overscan ? LineFetch{}
                                                                             : FetchFor(vga, static_cast<unsigned>(line), frameStart_);
    if (kind != LineKind::Text) {
        fetch.rowScan = 0;  // graphics fetches the same bytes on every line of a row
    }
    std::uint8_t* out = Line(line);
    // This ignores line numbers, so it can still hold after last_.line is reset; that case reaches
    // the memcmp at the end. Both tests must run before last_ is overwritten.
    const bool sameFetch = last_.kind == kind && last_.fetch == fetch;
    const bool repeats = last_.line == line - 1 && sameFetch;
    repeatsAbove_[static_cast<std::size_t>(line)] = repeats;
    last_ = {line, kind, fetch};
    if (repeats) {
        std::memcpy(out, out - LineBytes(), LineBytes());
        return;
    }
    const auto pixels = static_cast<unsigned>(geometry_.width);
    switch (kind) {
        case LineKind::Black: std::memset(out, 0, LineBytes()); break;
        case LineKind::Overscan: {
            const std::uint8_t* overscan = colours_.rgb[vga.attribute.overscanColour];
            for (unsigned x = 0; x < pixels; ++x) {
                std::memcpy(out + x * BytesPerPixel, overscan, BytesPerPixel);
            }
            break;
        }
        case LineKind::Text: ComposeTextLine(vga, colours_, TextBlinkAt(refresh), fetch, out); break;
        case LineKind::EightBit: ComposeEightBitLine(vga, colours_, fetch, pixels, out); break;
        case LineKind::Planar: ComposePlanarLine(vga, colours_, fetch, pixels, out); break;
    }
    // Fetched as the line above, after a change: compared while both are
    // fresh, the pair needs no comparing at the hand-off.
    if (sameFetch && line > 0) {
        repeatsAbove_[static_cast<std::size_t>(line)] = std::memcmp(out, out - LineBytes(), LineBytes()) == 0;
    }
}

bool ScanLines::PairsRepeat() const {
    // With an odd count the last line would have no partner.
    if (geometry_.text || geometry_.lines % 2 != 0) {
        return false;
    }
    for (int line = 1; line < geometry_.lines; line += 2) {
        if (!repeatsAbove_[static_cast<std::size_t>(line)] &&
            std::memcmp(Line(line), Line(line - 1), LineBytes()) != 0) {
            return false;
        }
    }
    return true;
}

void ScanLines::Finish(Picture& picture) const {
    if (!PairsRepeat()) {
        SetPictureSize(picture, geometry_.width, geometry_.lines);
        std::memcpy(picture.rgb.data(), lines_.data(), lines_.size());
        return;
    }
    SetPictureSize(picture, geometry_.width, geometry_.lines / 2);
    for (int row = 0; row < picture.height; ++row) {
        std::memcpy(picture.rgb.data() + static_cast<std::size_t>(row) * LineBytes(), Line(2 * row), LineBytes());
    }
}

void ScanLines::HandOver(Picture& picture) {
    if (PairsRepeat()) {
        Finish(picture);
        return;
    }
    picture.width = geometry_.width;
    picture.height = geometry_.lines;
    // The buffer that comes back holds the picture's old pixels, while repeatsAbove_ still
    // describes the lines handed over; both are valid again only once the next refresh has
    // composed every line.
    std::swap(picture.rgb, lines_);
    lines_.resize(picture.rgb.size());
}

void ScanOut(const VgaAdapter& vga, std::int64_t refresh, Picture& picture) {
    // Kept between calls for its memory; every line is composed anew.
    thread_local ScanLines lines;
    lines.Begin(ScanGeometryOf(vga), FrameStartOffset(vga.crtc));
    // The colours kept from an earlier call may belong to other register values or another
    // adapter.
    lines.ColoursChanged();
    lines.Compose(vga, refresh, 0, lines.Geometry().lines);
    lines.HandOver(picture);
}

std::uint64_t PictureHash(const Picture& picture) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint8_t byte : picture.rgb) {
        // The product wraps modulo 2^64. Width and height are not hashed, so the same bytes in
        // another shape give the same value.
        hash = (hash ^ byte) * 0x100000001B3ull;
    }
    return hash;
}
