/*
 * Turns packed RGB bytes into one sixel string in two passes. The first gives each pixel a
 * register number and writes a colour's definition when the colour is first met. The second goes
 * through bands of six rows, gathers one bit mask per register and column, and writes the colours
 * of a band over one another. The masks are shared by all bands, so each band must leave them at
 * zero for the next.
 */
#include "platform/terminal/sixel_image.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int Registers = 256;

// Adding 127 before the division rounds to the nearest percent: 170 gives 17127 / 255 = 67, where
// plain division would give 66.
int Percent(std::uint8_t value) { return (value * 100 + 127) / 255; }

// `count` copies of one sixel character, as a repeat where that is shorter.
void AppendRun(std::string& out, char sixel, int count) {
    if (count > 3) {
        out += '!';
        out += std::to_string(count);
        out += sixel;
    } else {
        out.append(static_cast<std::size_t>(count), sixel);
    }
}

}  // namespace

std::string SixelImage(const std::vector<std::uint8_t>& rgb, int width, int height) {
    // Each pixel's register, and the colours in register order.
    std::vector<std::uint8_t> registers(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::unordered_map<std::uint32_t, int> registerOf;
    std::string out = "\x1BP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    std::uint32_t previous = 0;
    // No register yet, so the first pixel is looked up even when it is black and equals
    // `previous`.
    int previousRegister = -1;
    for (std::size_t i = 0; i < registers.size(); ++i) {
        const std::uint32_t colour = static_cast<std::uint32_t>(rgb[3 * i]) << 16 |
                                     static_cast<std::uint32_t>(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        // Scaled pictures come in runs: most pixels are their neighbour's colour.
        if (previousRegister < 0 || colour != previous) {
            // The size is read before the insertion, so a new colour gets the number of colours
            // before it: 0, 1 and so on, and 255 from the 256th on.
            auto [entry, added] =
                registerOf.try_emplace(colour, std::min(static_cast<int>(registerOf.size()), Registers - 1));
            // The size now counts the new colour. For the 257th, 255 is not 256, so register 255
            // keeps its first definition.
            if (added && entry->second == static_cast<int>(registerOf.size()) - 1) {
                out += '#' + std::to_string(entry->second) + ";2;" + std::to_string(Percent(rgb[3 * i])) + ';' +
                       std::to_string(Percent(rgb[3 * i + 1])) + ';' + std::to_string(Percent(rgb[3 * i + 2]));
            }
            previous = colour;
            previousRegister = entry->second;
        }
        registers[i] = static_cast<std::uint8_t>(previousRegister);
    }
    // Band by band of six rows: for each colour in the band, its sixels
    // from the first column it is in to the last.
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(Registers * width));
    for (int top = 0; top < height; top += 6) {
        if (top > 0) {
            out += '-';  // the next band's first column
        }
        int first[Registers];
        int last[Registers];
        // Start values that any column replaces; a `last` still at -1 marks a colour absent from
        // the band.
        std::fill(std::begin(first), std::end(first), width);
        std::fill(std::begin(last), std::end(last), -1);
        for (int row = 0; row < 6 && top + row < height; ++row) {
            const std::uint8_t* line = &registers[static_cast<std::size_t>(top + row) * static_cast<std::size_t>(width)];
            for (int x = 0; x < width; ++x) {
                const int colour = line[x];
                // The top row is the lowest bit: rows 0 and 2 give 1 + 4 = 5, written as '?' + 5 =
                // 'D'.
                bits[static_cast<std::size_t>(colour * width + x)] |= static_cast<std::uint8_t>(1 << row);
                first[colour] = std::min(first[colour], x);
                last[colour] = std::max(last[colour], x);
            }
        }
        bool firstColour = true;
        for (int colour = 0; colour < Registers; ++colour) {
            if (last[colour] < 0) {
                continue;
            }
            if (!firstColour) {
                out += '$';  // back to the band's first column
            }
            firstColour = false;
            out += '#' + std::to_string(colour);
            AppendRun(out, '?', first[colour]);
            std::uint8_t* colourBits = &bits[static_cast<std::size_t>(colour * width)];
            int x = first[colour];
            while (x <= last[colour]) {
                const std::uint8_t value = colourBits[x];
                int run = 1;
                while (x + run <= last[colour] && colourBits[x + run] == value) {
                    ++run;
                }
                AppendRun(out, static_cast<char>('?' + value), run);
                // Bits are set only between `first` and `last`, so clearing each run empties the
                // colour's masks for the next band.
                std::fill(colourBits + x, colourBits + x + run, 0);
                x += run;
            }
        }
    }
    out += "\x1B\\";
    return out;
}
