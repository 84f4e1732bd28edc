// An image in sixels, drawn from the cursor cell's top left corner. Each
// distinct colour gets a register of its own, so a picture of up to 256
// colours (every VGA picture) keeps them all, to the percent that sixel
// colours are given in; a further colour shares the last register. Pixels
// of no colour are left as they were, so rows past the image's height in
// its last band of six paint nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::string SixelImage(const std::vector<std::uint8_t>& rgb, int width, int height);
