// Our own pixel font for the caption, and the caption's lettering.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace painter {

inline constexpr int GlyphWidth = 7;
inline constexpr int GlyphHeight = 11;

// Whether pixel (x, y) of the letter's glyph is inked; a letter the font
// lacks is blank.
bool GlyphInk(char letter, int x, int y);

// Width in pixels of the inked letters of `text` set in the font: letters
// three pixels apart, so that each stays whole when a terminal draws the
// caption in a few character cells; words five.
int TextWidth(std::string_view text);

// Letters in the yellow ramp's four brightest entries (248-251, bright at
// the top shading down: the darker ones fall to black in a 16-colour
// terminal), edged by a dark outline (204) and a shadow below and to the
// right (219, 238), written into a 320-wide sheet with the glyphs' top-left
// at (left, top).
void LetterCaption(std::vector<std::uint8_t>& sheet, std::string_view text, int left, int top);

}  // namespace painter
