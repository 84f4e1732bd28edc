/*
 * Draws one graphics scan line as packed RGB in two passes. The first fetches a cell per character
 * clock and unpacks it into a local array of one colour index per pixel; the second looks those
 * indices up, starting as many pixels in as panning asks. The arrays bound the work, so the pixel
 * count must not exceed MostPixels.
 */
#include "platform/pc/vga/graphics_line.h"

#include <array>
#include <cstring>

namespace {

constexpr unsigned EightBitPixelsPerClock = 4;
constexpr unsigned PlanarPixelsPerClock = 8;
// The most pixels a line has: 256 character clocks of 8.
constexpr unsigned MostPixels = 256 * PlanarPixelsPerClock;

// Each byte's bit 7 first, as one bit in each of eight bytes: a plane's byte
// spread over its eight pixels.
const std::array<std::uint64_t, 256>& SpreadBits() {
    // Built once, on the first call, and shared by every later line.
    static const std::array<std::uint64_t, 256> spread = [] {
        std::array<std::uint64_t, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            std::uint8_t pixels[PlanarPixelsPerClock];
            for (unsigned pixel = 0; pixel < PlanarPixelsPerClock; ++pixel) {
                pixels[pixel] = static_cast<std::uint8_t>(byte >> (7 - pixel) & 1u);
            }
            // Copying through memory keeps pixel 0 at the lowest address: byte 80h yields a 1
            // followed by seven zeros.
            std::memcpy(&table[byte], pixels, sizeof pixels);
        }
        return table;
    }();
    return spread;
}

}  // namespace

void ComposeEightBitLine(const VgaAdapter& vga, const LineColours& colours, const LineFetch& fetch, unsigned pixels,
                         std::uint8_t* out) {
    const unsigned panning = fetch.panned ? PanningPixels(vga.attribute) : 0u;
    // One fetch more covers the pixels panning brings in at the right.
    std::uint8_t indices[MostPixels + EightBitPixelsPerClock];
    for (unsigned clock = 0; clock <= pixels / EightBitPixelsPerClock; ++clock) {
        const std::uint32_t cell = vga.cells[MemoryAddress(vga.crtc, fetch.counter + clock)];
        // Relies on little-endian storage, which puts plane 0's byte first, as the leftmost pixel.
        std::memcpy(&indices[clock * EightBitPixelsPerClock], &cell, sizeof cell);
    }
    // Four pixels as 12 bytes in two stores, the rest one at a time.
    const std::uint8_t* index = indices + panning;
    unsigned x = 0;
    for (; x + 4 <= pixels; x += 4, out += 4 * BytesPerPixel) {
        const std::uint64_t c0 = colours.rgbPadded[index[x]];
        const std::uint64_t c1 = colours.rgbPadded[index[x + 1]];
        const std::uint64_t c2 = colours.rgbPadded[index[x + 2]];
        const std::uint32_t c3 = colours.rgbPadded[index[x + 3]];
        // Packs 3-byte colours at bit offsets 0, 24 and 48, which needs each padding byte to be
        // zero. The third colour's last byte falls off the top here, and the next line recovers it
        // as the lowest byte of the second store.
        const std::uint64_t low = c0 | c1 << 24 | c2 << 48;
        const auto high = static_cast<std::uint32_t>(c2 >> 16 | std::uint64_t{c3} << 8);
        std::memcpy(out, &low, sizeof low);
        std::memcpy(out + sizeof low, &high, sizeof high);
    }
    for (; x < pixels; ++x, out += BytesPerPixel) {
        std::memcpy(out, colours.rgb[index[x]], BytesPerPixel);
    }
}

void ComposePlanarLine(const VgaAdapter& vga, const LineColours& colours, const LineFetch& fetch, unsigned pixels,
                       std::uint8_t* out) {
    // Panning of 8 and more is none in 8-dot modes.
    const unsigned panning = fetch.panned && vga.attribute.horizontalPanning < PlanarPixelsPerClock
                                 ? vga.attribute.horizontalPanning
                                 : 0u;
    const std::array<std::uint64_t, 256>& spread = SpreadBits();
    std::uint8_t colour[MostPixels + PlanarPixelsPerClock];
    // The extra clock serves panning: 640 pixels fetch 81 clocks, or 648 indices, and a pan of 7
    // reads as far as index 646.
    for (unsigned clock = 0; clock <= pixels / PlanarPixelsPerClock; ++clock) {
        const std::uint32_t cell = vga.cells[MemoryAddress(vga.crtc, fetch.counter + clock)];
        // Each spread byte is 0 or 1, so shifting by up to 3 never carries into the neighbouring
        // pixel. A cell of 80000080h sets planes 0 and 3 in the first pixel, giving colour 9.
        const std::uint64_t nibbles = spread[cell & 0xFFu] | spread[cell >> 8 & 0xFFu] << 1 |
                                      spread[cell >> 16 & 0xFFu] << 2 | spread[cell >> 24] << 3;
        std::memcpy(&colour[clock * PlanarPixelsPerClock], &nibbles, sizeof nibbles);
    }
    for (unsigned x = 0; x < pixels; ++x, out += BytesPerPixel) {
        std::memcpy(out, colours.attribute[colour[x + panning]], BytesPerPixel);
    }
}
