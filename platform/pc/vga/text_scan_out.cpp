/*
 * Draws a whole text-mode picture in one pass, straight into the picture's own pixels. ScanOutText
 * sizes the picture, expands the sixteen attribute colours through the palette and DAC, and then
 * walks scan lines, columns and dots with a single output pointer that advances one pixel at a
 * time. Each cell's dots come from its font row and are then overridden by the underline or
 * cursor. No state is kept between calls; blinking depends only on the refresh number.
 */
#include "platform/pc/vga/text_scan_out.h"

#include <cstring>

namespace {

constexpr unsigned CursorBlinkPeriod = 16;
constexpr unsigned CharacterBlinkPeriod = 32;

// Sequencer Clocking Mode bit 0: 8-dot characters (else 9).
constexpr std::uint8_t ClockingEightDots = 0x01;
// Attribute Controller Mode Control bits for text.
constexpr std::uint8_t AttributeModeLineGraphics = 0x04;
constexpr std::uint8_t AttributeModeBlink = 0x08;
// Maximum Scan Line bit 7: every scan line twice.
constexpr std::uint8_t MaximumScanLineDoubleScan = 0x80;
// Cursor Start bit 5: no cursor.
constexpr std::uint8_t CursorDisabled = 0x20;

constexpr unsigned FontBytesPerCharacter = 32;

// Vertical Display End with its bits 8 and 9 from Overflow bits 1 and 6.
unsigned TextDisplayedLines(const CrtController& crtc) {
    const unsigned end = crtc.verticalDisplayEnd | (crtc.overflow >> 1 & 1u) << 8 | (crtc.overflow >> 6 & 1u) << 9;
    return end + 1;
}

// Where font map `map` (0-7) starts in plane 2: maps 0-3 16 KB apart, 4-7
// 8 KB after them.
unsigned FontMapOffset(unsigned map) { return (map & 3u) * 0x4000u + (map >> 2) * 0x2000u; }

// Character Map Select: map A (bits 5, 3-2) for attribute bit 3 set, map B
// (bits 4, 1-0) for it clear.
unsigned FontOffsetFor(std::uint8_t mapSelect, std::uint8_t attribute) {
    // With 24h, attribute bit 3 set gives map 5, at 4000h + 2000h = 6000h; clear gives map 0, at
    // 0.
    const unsigned map = (attribute & 0x08u) != 0 ? (mapSelect >> 3 & 4u) | (mapSelect >> 2 & 3u)
                                                  : (mapSelect >> 2 & 4u) | (mapSelect & 3u);
    return FontMapOffset(map);
}

}  // namespace

TextBlink TextBlinkAt(std::int64_t refresh) {
    // Unsigned, so a negative refresh still has a remainder in range; both periods divide 2^64, so
    // the phase runs on evenly through zero.
    const auto count = static_cast<std::uint64_t>(refresh);
    // Refresh 20: 20 % 16 = 4 shows the cursor, while 20 % 32 = 20 hides blinking characters.
    return {count % CursorBlinkPeriod < CursorBlinkPeriod / 2,
            count % CharacterBlinkPeriod < CharacterBlinkPeriod / 2};
}

void ScanOutText(const VgaAdapter& vga, std::int64_t refresh, Picture& picture) {
    const CrtController& crtc = vga.crtc;
    const AttributeController& ac = vga.attribute;
    const unsigned cellWidth = (vga.sequencer.clockingMode & ClockingEightDots) != 0 ? 8u : 9u;
    const unsigned columns = crtc.horizontalDisplayEnd + 1u;
    const bool doubleScan = (crtc.maximumScanLine & MaximumScanLineDoubleScan) != 0;
    const unsigned lines = TextDisplayedLines(crtc);
    // The size must be set before the drawing loop, which writes through a raw pointer with no
    // bounds check.
    SetPictureSize(picture, static_cast<int>(columns * cellWidth), static_cast<int>(lines));
    if (ShowsNoPlanes(vga, picture)) {
        return;
    }

    std::uint8_t colours[16][3];
    for (std::uint8_t i = 0; i < 16; ++i) {
        // The PEL mask is applied to the palette's result, before the DAC lookup.
        const DacEntry& entry = vga.dac.entries[AttributeColour(ac, i) & vga.dac.pelMask];
        colours[i][0] = ExpandDacValue(entry.red);
        colours[i][1] = ExpandDacValue(entry.green);
        colours[i][2] = ExpandDacValue(entry.blue);
    }
    const TextBlink blink = TextBlinkAt(refresh);
    const bool blinkEnabled = (ac.modeControl & AttributeModeBlink) != 0;
    const bool lineGraphics = (ac.modeControl & AttributeModeLineGraphics) != 0;
    const unsigned cellLines = (crtc.maximumScanLine & 0x1Fu) + 1u;
    // An Offset of 28h advances 80 counter steps a row, one for each of 80 columns.
    const unsigned rowAdvance = 2u * crtc.offset;
    const unsigned start = StartAddress(crtc);
    const auto cursorAt = static_cast<unsigned>(crtc.cursorLocationHigh << 8 | crtc.cursorLocationLow);
    const unsigned cursorFirst = crtc.cursorStart & 0x1Fu;
    const unsigned cursorLast = crtc.cursorEnd & 0x1Fu;
    const bool cursorOn = blink.cursorShown && (crtc.cursorStart & CursorDisabled) == 0 && cursorFirst <= cursorLast;
    const unsigned underlineLine = crtc.underlineLocation & 0x1Fu;

    std::uint8_t* out = picture.rgb.data();
    for (unsigned y = 0; y < lines; ++y) {
        const unsigned scanLine = doubleScan ? y / 2 : y;
        const unsigned line = scanLine % cellLines;
        const unsigned rowCounter = start + (scanLine / cellLines) * rowAdvance;
        for (unsigned column = 0; column < columns; ++column) {
            // The counter is 16 bits wide, so a row running past FFFFh goes on from 0.
            const unsigned counter = (rowCounter + column) & 0xFFFFu;
            const std::uint32_t cell = vga.cells[MemoryAddress(crtc, counter)];
            const auto character = static_cast<std::uint8_t>(cell);
            const auto attribute = static_cast<std::uint8_t>(cell >> 8);
            unsigned foreground = attribute & 0x0Fu;
            unsigned background = attribute >> 4;
            // Bit 7 now means blink, so it leaves the background: attribute 9Fh has background 1,
            // not 9. In the hidden phase the foreground takes the background's colour and the
            // glyph disappears.
            if (blinkEnabled) {
                background &= 0x07u;
                if ((attribute & 0x80u) != 0 && !blink.blinkingCharactersShown) {
                    foreground = background;
                }
            }
            // The cast wraps the address within the 64 KB plane.
            const auto fontByte = static_cast<std::uint16_t>(FontOffsetFor(vga.sequencer.characterMapSelect, attribute) +
                                                             character * FontBytesPerCharacter + line);
            // Nine dots: the font's eight, then the eighth again or background.
            unsigned dots = static_cast<unsigned>(PlaneByte(vga, 2, fontByte)) << 1;
            if (lineGraphics && character >= 0xC0 && character <= 0xDF) {
                // Bit 1 holds the font's eighth dot and bit 0 the ninth: font byte FFh gives 1FEh,
                // then 1FFh.
                dots |= dots >> 1 & 1u;
            }
            // The underline and the cursor cross the whole cell.
            const bool underlined = (attribute & 0x77u) == 0x01u && line == underlineLine;
            const bool cursor = cursorOn && counter == cursorAt && line >= cursorFirst && line <= cursorLast;
            if (underlined || cursor) {
                dots = 0x1FFu;
            }
            for (unsigned dot = 0; dot < cellWidth; ++dot, out += 3) {
                // Bit 8 is the leftmost dot; an eight-dot cell stops at bit 1, so the ninth dot is
                // never drawn.
                const bool lit = (dots >> (8 - dot) & 1u) != 0;
                std::memcpy(out, colours[lit ? foreground : background], 3);
            }
        }
    }
}
