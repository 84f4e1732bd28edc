// The 8 x 16 font the video BIOS loads into plane 2 for the text modes, one
// byte a scan line, bit 7 the leftmost dot, indexed by character code. Made
// at build time from a console font (tools/make_text_font.cpp).
#pragma once

#include <cstdint>

inline constexpr int TextFontRows = 16;

extern const std::uint8_t TextFont[256][TextFontRows];
