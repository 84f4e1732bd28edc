/*
 * Sets short texts in a built-in bitmap font and writes them as palette entries into a sheet.
 * LetterCaption draws in layers, each a pass of ForEachInk, which walks the text and asks GlyphInk
 * about each pixel. TextWidth repeats that walk's spacing without drawing, so the two must change
 * together.
 */
#include "tools/painter/caption_font.h"

#include <array>

#include "artwork/sheet_layout.h"

namespace painter {

namespace {

// The font's letters side by side, each seven pixels wide with one
// column between: two-pixel strokes with clipped corners.
constexpr std::string_view FontLetters = "ACDEHLOPS";
// Glyphs must stand in the order of FontLetters, since a letter's index there gives its column
// here.
constexpr std::array<std::string_view, GlyphHeight> FontRows = {
    // A       C       D       E       H       L       O       P       S
    "..###.. .###### #####.. ####### ##...## ##..... .#####. ######. .######",
    ".#####. ####### ######. ####### ##...## ##..... ####### ####### #######",
    "###.### ##..... ##..### ##..... ##...## ##..... ##...## ##...## ##.....",
    "##...## ##..... ##...## ##..... ##...## ##..... ##...## ##...## ##.....",
    "##...## ##..... ##...## ######. ##...## ##..... ##...## ##...## ######.",
    "##...## ##..... ##...## ######. ####### ##..... ##...## ####### .######",
    "####### ##..... ##...## ##..... ####### ##..... ##...## ######. .....##",
    "####### ##..... ##...## ##..... ##...## ##..... ##...## ##..... .....##",
    "##...## ##..... ##..### ##..... ##...## ##..... ##...## ##..... .....##",
    "##...## ####### ######. ####### ##...## ####### ####### ##..... #######",
    "##...## .###### #####.. ####### ##...## ####### .#####. ##..... ######.",
};

constexpr int LetterGap = 3;
constexpr int WordGap = 5;

constexpr std::uint8_t YellowTop = 248;
constexpr int YellowShades = 4;
constexpr std::uint8_t Outline = 204;
constexpr std::uint8_t NearShadow = 219;
constexpr std::uint8_t FarShadow = 238;

// Calls ink(x, y) for every inked pixel of the text, relative to its top-left.
template <typename Ink>
void ForEachInk(std::string_view text, Ink&& ink) {
    int left = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ') {
            // The letter before has already moved on by LetterGap, so a space adds only the other
            // 2 of the 5 pixels.
            left += WordGap - LetterGap;
            continue;
        }
        for (int y = 0; y < GlyphHeight; ++y) {
            for (int x = 0; x < GlyphWidth; ++x) {
                if (GlyphInk(text[i], x, y)) {
                    ink(left + x, y);
                }
            }
        }
        left += GlyphWidth + LetterGap;
    }
}

void Put(std::vector<std::uint8_t>& sheet, int x, int y, std::uint8_t entry) {
    sheet[static_cast<std::size_t>(y) * SheetWidth + static_cast<std::size_t>(x)] = entry;
}

}  // namespace

bool GlyphInk(char letter, int x, int y) {
    const std::size_t index = FontLetters.find(letter);
    if (index == std::string_view::npos) {
        return false;
    }
    // Glyphs start every eight columns, so D, at index 2, starts at column 16.
    const std::size_t column = index * (GlyphWidth + 1) + static_cast<std::size_t>(x);
    return FontRows[static_cast<std::size_t>(y)][column] == '#';
}

int TextWidth(std::string_view text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The last letter takes no gap after it: "A C" is 10 + 2 + 7 = 19.
        width += text[i] == ' ' ? WordGap - LetterGap : GlyphWidth + (i + 1 < text.size() ? LetterGap : 0);
    }
    return width;
}

// The edging reaches one pixel left of and above the glyphs and three right and below (offset 2
// plus 1), and Put checks no limits, so the caller must leave that margin inside the sheet.
void LetterCaption(std::vector<std::uint8_t>& sheet, std::string_view text, int left, int top) {
    // Back to front: far shadow, near shadow, outline, then the letters.
    const struct {
        int offset;
        std::uint8_t entry;
    } edges[] = {{2, FarShadow}, {1, NearShadow}, {0, Outline}};
    // Each layer covers the whole text before the next begins; otherwise one letter's shadow could
    // overwrite its neighbour's face.
    for (const auto& edge : edges) {
        ForEachInk(text, [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    Put(sheet, left + x + dx + edge.offset, top + y + dy + edge.offset, edge.entry);
                }
            }
        });
    }
    ForEachInk(text, [&](int x, int y) {
        // Integer division makes bands: rows 0-2 get 248, 3-5 249, 6-8 250 and 9-10 251.
        Put(sheet, left + x, top + y, static_cast<std::uint8_t>(YellowTop + y * YellowShades / GlyphHeight));
    });
}

}  // namespace painter
