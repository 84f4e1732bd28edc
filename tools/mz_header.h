// The 32-byte header of a DOS MZ executable whose load image needs no
// relocations: DOS loads the image at a paragraph-aligned segment and starts
// it at CS:IP and SS:SP, both segments relative to that load segment.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct MzLayout {
    std::uint32_t imageBytes;   // bytes of the load image after the header
    std::uint16_t entryOffset;  // IP, with CS = the load segment
    std::uint16_t stackTop;     // SP, with SS = the load segment
};

using MzHeader = std::array<std::uint8_t, 32>;

// Fills `header` for `layout`; returns an empty string, or why the layout
// cannot be loaded by DOS (an image past conventional memory).
std::string MakeMzHeader(const MzLayout& layout, MzHeader& header);
