#include "platform/pc/vga/text_line.h"

#include <array>
#include <cstring>

namespace {

constexpr unsigned CursorBlinkPeriod = 16;
constexpr unsigned CharacterBlinkPeriod = 32;

// Sequencer Clocking Mode bit 0: 8-dot characters (else 9).
constexpr std::uint8_t ClockingEightDots = 0x01;
// Attribute Controller Mode Control bits for text.
constexpr std::uint8_t AttributeModeLineGraphics = 0x04;
constexpr std::uint8_t AttributeModeBlink = 0x08;
// Cursor Start bit 5: no cursor.
constexpr std::uint8_t CursorDisabled = 0x20;

constexpr unsigned FontBytesPerCharacter = 32;
// Matches no cell's character and attribute.
constexpr std::uint32_t NoCell = 0x10000;
constexpr unsigned CellDots = 9;

// Where font map `map` (0-7) starts in plane 2: maps 0-3 16 KB apart, 4-7
// 8 KB after them.
unsigned FontMapOffset(unsigned map) { return (map & 3u) * 0x4000u + (map >> 2) * 0x2000u; }

// Character Map Select: map A (bits 5, 3-2) for attribute bit 3 set, map B
// (bits 4, 1-0) for it clear.
unsigned FontOffsetFor(std::uint8_t mapSelect, std::uint8_t attribute) {
    const unsigned map = (attribute & 0x08u) != 0 ? (mapSelect >> 3 & 4u) | (mapSelect >> 2 & 3u)
                                                  : (mapSelect >> 2 & 4u) | (mapSelect & 3u);
    return FontMapOffset(map);
}

// For each nine dots, leftmost in bit 8, the 27 bytes of their pixels as a
// byte mask (FFh where lit), padded to 32: a cell is drawn as four 64-bit
// selects between its two colours' runs.
using DotMask = std::array<std::uint64_t, 4>;
const std::array<DotMask, 512>& DotMasks() {
    static const std::array<DotMask, 512> masks = [] {
        std::array<DotMask, 512> table{};
        for (unsigned dots = 0; dots < 512; ++dots) {
            std::uint8_t bytes[sizeof(DotMask)] = {};
            for (unsigned dot = 0; dot < CellDots; ++dot) {
                const bool lit = (dots >> (CellDots - 1 - dot) & 1u) != 0;
                std::memset(bytes + dot * BytesPerPixel, lit ? 0xFF : 0x00, BytesPerPixel);
            }
            std::memcpy(table[dots].data(), bytes, sizeof bytes);
        }
        return table;
    }();
    return masks;
}

}  // namespace

TextBlink TextBlinkAt(std::int64_t refresh) {
    const auto count = static_cast<std::uint64_t>(refresh);
    return {count % CursorBlinkPeriod < CursorBlinkPeriod / 2,
            count % CharacterBlinkPeriod < CharacterBlinkPeriod / 2};
}

unsigned TextCellWidth(const VgaAdapter& vga) {
    return (vga.sequencer.clockingMode & ClockingEightDots) != 0 ? 8u : CellDots;
}

bool TextBlinks(const VgaAdapter& vga) {
    const CrtController& crtc = vga.crtc;
    if ((crtc.cursorStart & CursorDisabled) == 0 && (crtc.cursorStart & 0x1Fu) <= (crtc.cursorEnd & 0x1Fu)) {
        return true;
    }
    return (vga.attribute.modeControl & AttributeModeBlink) != 0;
}

void ComposeTextLine(const VgaAdapter& vga, const LineColours& colours, TextBlink blink, const LineFetch& fetch,
                     std::uint8_t* out) {
    const CrtController& crtc = vga.crtc;
    const AttributeController& ac = vga.attribute;
    const unsigned cellBytes = TextCellWidth(vga) * BytesPerPixel;
    const unsigned columns = crtc.horizontalDisplayEnd + 1u;
    const bool blinkEnabled = (ac.modeControl & AttributeModeBlink) != 0;
    const bool lineGraphics = (ac.modeControl & AttributeModeLineGraphics) != 0;
    const auto cursorAt = static_cast<unsigned>(crtc.cursorLocationHigh << 8 | crtc.cursorLocationLow);
    const unsigned cursorFirst = crtc.cursorStart & 0x1Fu;
    const unsigned cursorLast = crtc.cursorEnd & 0x1Fu;
    const bool cursorLine = blink.cursorShown && (crtc.cursorStart & CursorDisabled) == 0 &&
                            fetch.rowScan >= cursorFirst && fetch.rowScan <= cursorLast;
    const bool underlineLine = fetch.rowScan == (crtc.underlineLocation & 0x1Fu);
    const std::array<DotMask, 512>& masks = DotMasks();
    // Plane 2's font rows for this line, by attribute bit 3's map.
    const unsigned fontLine[2] = {FontOffsetFor(vga.sequencer.characterMapSelect, 0x00) + fetch.rowScan,
                                  FontOffsetFor(vga.sequencer.characterMapSelect, 0x08) + fetch.rowScan};

    // The cell's 27 bytes (and 5 of padding) as four words.
    const auto composeCell = [&](std::uint32_t cell, bool cursor, std::uint64_t (&cellWords)[4]) {
        const auto character = static_cast<std::uint8_t>(cell);
        const auto attribute = static_cast<std::uint8_t>(cell >> 8);
        unsigned foreground = attribute & 0x0Fu;
        unsigned background = attribute >> 4;
        if (blinkEnabled) {
            background &= 0x07u;
            if ((attribute & 0x80u) != 0 && !blink.blinkingCharactersShown) {
                foreground = background;
            }
        }
        const auto fontByte =
            static_cast<std::uint16_t>(fontLine[attribute >> 3 & 1u] + character * FontBytesPerCharacter);
        // Nine dots: the font's eight, then the eighth again or background.
        unsigned dots = static_cast<unsigned>(PlaneByte(vga, 2, fontByte)) << 1;
        if (lineGraphics && character >= 0xC0 && character <= 0xDF) {
            dots |= dots >> 1 & 1u;
        }
        // The underline and the cursor cross the whole cell.
        if ((underlineLine && (attribute & 0x77u) == 0x01u) || cursor) {
            dots = 0x1FFu;
        }
        const std::uint64_t* lit = colours.attributeRun[foreground];
        const std::uint64_t* unlit = colours.attributeRun[background];
        const DotMask& mask = masks[dots];
        for (unsigned word = 0; word < 4; ++word) {
        cellWords[word] = unlit[word] ^ ((lit[word] ^ unlit[word]) & mask[word]);
        }
    };

    // A cell with the character and attribute of the one before it has its
    // dots too, but for the cursor's: runs of blanks cost a store.
    std::uint32_t previous = NoCell;
    std::uint64_t words[4] = {};
    for (unsigned column = 0; column < columns; ++column, out += cellBytes) {
        const unsigned counter = (fetch.counter + column) & 0xFFFFu;
        const std::uint32_t cell = vga.cells[MemoryAddress(crtc, counter)] & 0xFFFFu;
        const bool cursor = cursorLine && counter == cursorAt;
        const std::uint32_t seen = cursor ? NoCell : cell;
        if (seen != previous || cursor) {
            previous = seen;
            composeCell(cell, cursor, words);
        }
        if (column + 1 < columns) {
            for (unsigned word = 0; word < 4; ++word) {
                std::memcpy(out + word * sizeof(std::uint64_t), &words[word], sizeof(std::uint64_t));
            }
        } else {
            std::memcpy(out, words, cellBytes);
        }
    }
}
