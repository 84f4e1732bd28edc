// A text-mode scan line: every character cell's dots on this line from its
// character code (plane 0) and attribute (plane 1) with the font in plane 2,
// through the Attribute Controller's palette and the DAC, with the cursor
// and blinking.
#pragma once

#include <cstdint>

#include "platform/pc/vga/scan_line.h"

// What blinks is shown in the first half of its period: the cursor blinks
// once in 16 refreshes, characters with attribute bit 7 once in 32.
struct TextBlink {
    bool cursorShown;
    bool blinkingCharactersShown;
    friend bool operator==(const TextBlink&, const TextBlink&) = default;
};
TextBlink TextBlinkAt(std::int64_t refresh);
// Whether the text screen's picture may differ between the two refreshes:
// the cursor is on, or attribute bit 7 blinks.
bool TextBlinks(const VgaAdapter& vga);

// Horizontal Display End + 1 cells, each 9 dots wide, or 8 when the
// Sequencer's Clocking Mode asks; `out` holds that many pixels. Per cell:
// - the attribute's low nibble is the foreground and its high nibble the
//   background; with the Attribute Controller's blink bit, bit 7 blinks the
//   character and the background has 8 colours;
// - attribute bit 3 picks font map A or B of Character Map Select;
// - the 9th dot repeats the 8th for C0h-DFh when line graphics are on, and
//   is background otherwise;
// - an attribute with bits 0-2 = 001 and bits 4-6 = 000 (blue on black) is
//   underlined on the Underline Location line;
// - the cursor (Cursor Location, lines Cursor Start to Cursor End, none
//   when Cursor Start's bit 5 is set or it is past Cursor End) takes the
//   cell's foreground colour.
void ComposeTextLine(const VgaAdapter& vga, const LineColours& colours, TextBlink blink, const LineFetch& fetch,
                     std::uint8_t* out);
// Dots a text cell is wide.
unsigned TextCellWidth(const VgaAdapter& vga);
