// The small desktop icons, drawn for their size rather than cut from the
// painting: at 16 to 32 pixels a scaled-down crop is a brown smudge, so the
// head is drawn as a few flat shapes in strong contrast (dark cap and coat,
// light face, white beard, a dark edge round them against the lit wall),
// each pixel one of a few tones of the portrait's sepia.
#pragma once

#include <cstdint>
#include <vector>

// Sizes up to this are drawn; larger ones come from the painting.
inline constexpr int LargestDrawnIcon = 32;

// size x size pixels of 8-bit red, green, blue, row after row, in the
// colours of `palette` (256 entries of 8-bit red, green, blue).
std::vector<std::uint8_t> DrawnIcon(int size, const std::vector<std::uint8_t>& palette);
