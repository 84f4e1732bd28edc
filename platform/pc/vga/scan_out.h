// What the monitor shows: the scan lines the CRT Controller fetches from the
// planes, through the Attribute Controller and the DAC, as 8-bit RGB. The
// picture's size comes from the registers: Horizontal Display End + 1
// character clocks of 4 pixels (256 colours), 8 (16 colours) or a text cell's
// 8 or 9 dots, and Vertical Display End + 1 scan lines. A graphics picture
// whose every pair of lines is the same is handed on at half the lines:
// mode 13h's 400 lines are a 320 x 200 picture until something makes the two
// lines of a row differ. A monitor shows any of them over the same 4:3 screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/vga/scan_line.h"

// The size of the program's own pictures (mode 13h's 400 lines, their pairs
// alike), which a Picture has until it is drawn at another.
inline constexpr int PictureWidth = 320;
inline constexpr int PictureHeight = 200;

// Rows of `width` pixels, three bytes each.
struct Picture {
    int width = PictureWidth;
    int height = PictureHeight;
    std::vector<std::uint8_t> rgb =
        std::vector<std::uint8_t>(std::size_t{PictureWidth} * PictureHeight * BytesPerPixel);
};

// Makes `picture` `width` x `height`, its pixels left to be drawn.
void SetPictureSize(Picture& picture, int width, int height);

// The displayed area the registers set, and whether its lines are text.
struct ScanGeometry {
    int width;
    int lines;
    bool text;
    friend bool operator==(const ScanGeometry&, const ScanGeometry&) = default;
};
ScanGeometry ScanGeometryOf(const VgaAdapter& vga);

// A refresh's scan lines, composed a few at a time as the beam reaches them.
// Lines are computed from the registers as the adapter computes them: start
// address and byte panning, Preset Row Scan, the row advance of Offset * 2
// address-counter steps, byte, word or doubleword addressing, scan lines per
// row and double scan, the split screen below Line Compare, pixel panning,
// the PEL mask. Screen off shows black, and the palette address source bit
// clear the overscan colour.
class ScanLines {
public:
    // A new refresh of `geometry`, scanned from `frameStart` (FrameStartOffset
    // as the CRTC took it before the frame). Lines the refresh does not
    // compose keep what the last refresh of the same geometry showed; of
    // another, black.
    void Begin(const ScanGeometry& geometry, unsigned frameStart);
    const ScanGeometry& Geometry() const { return geometry_; }
    // The DAC or a register the colours come from may have changed.
    void ColoursChanged() { coloursValid_ = false; }
    // Display memory or a register may have changed since the last
    // Compose: the next line is fetched afresh even where the one above it
    // was fetched the same way.
    void AdapterChanged() { last_.line = NoLine; }
    // Lines [first, end) from the adapter as it is; blinking as at refresh
    // `refresh`. While the adapter's geometry differs from the refresh's
    // (a mode set in mid-refresh) the lines stay black.
    void Compose(const VgaAdapter& vga, std::int64_t refresh, int first, int end);
    // The refresh's picture, halved when it may be.
    void Finish(Picture& picture) const;
    // As Finish, but the lines' memory goes to the picture, and the
    // picture's comes back for the next refresh, which composes every line.
    void HandOver(Picture& picture);

private:
    void ComposeLine(const VgaAdapter& vga, std::int64_t refresh, int line);
    bool PairsRepeat() const;
    std::uint8_t* Line(int line) { return lines_.data() + static_cast<std::size_t>(line) * LineBytes(); }
    const std::uint8_t* Line(int line) const { return lines_.data() + static_cast<std::size_t>(line) * LineBytes(); }
    std::size_t LineBytes() const { return static_cast<std::size_t>(geometry_.width) * BytesPerPixel; }

    ScanGeometry geometry_{0, 0, false};
    unsigned frameStart_ = 0;
    std::vector<std::uint8_t> lines_;
    // Whether a line was composed from the same fetch and colours as the
    // one above it, and so is the same.
    std::vector<bool> repeatsAbove_;
    LineColours colours_;
    bool coloursValid_ = false;
    enum class LineKind { Black, Overscan, Text, EightBit, Planar };
    static constexpr int NoLine = -2;
    struct LastLine {
        int line;
        LineKind kind;
        LineFetch fetch;
    };
    LastLine last_{NoLine, LineKind::Black, {}};
};

// The whole picture of refresh `refresh` (its blink phase) from the adapter
// as it is.
void ScanOut(const VgaAdapter& vga, std::int64_t refresh, Picture& picture);

// FNV-1a over the RGB bytes: equal pictures, equal hashes.
std::uint64_t PictureHash(const Picture& picture);
