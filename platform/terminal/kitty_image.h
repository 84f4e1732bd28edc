// An image in kitty graphics commands: RGB pixels, zlib-compressed, in
// base64 chunks, put where the cursor is. The cursor stays put and the
// terminal sends no answer, which would come in as keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct KittyPlacement {
    unsigned id = 0;   // a later image with the same id replaces it
    int offsetX = 0;   // from the cursor cell's top left corner, in pixels
    int offsetY = 0;
    int layer = 0;     // higher layers are drawn over lower ones
};

std::string KittyImage(const std::vector<std::uint8_t>& rgb, int width, int height, const KittyPlacement& placement);
// Removes the image and its data.
std::string KittyDelete(unsigned id);
// Removes every image.
std::string KittyDeleteAll();
