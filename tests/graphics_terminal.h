// A model of a graphics terminal's screen for tests, in pixels: plays the
// bytes the graphics screens write (cursor positions, erase display, kitty
// graphics commands with their layers and deletes, sixel images) and gives
// what the screen shows.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/pixel_layout.h"

class GraphicsTerminal {
public:
    GraphicsTerminal(TerminalSize size, CellPixels cell);
    void Apply(std::string_view bytes);

    // What the screen shows at pixel (x, y), as 0xRRGGBB.
    std::uint32_t At(int x, int y) const;
    // Everything that is not understood; tests expect none.
    const std::vector<std::string>& Unknown() const { return unknown_; }
    std::size_t KittyImages() const { return images_.size(); }

private:
    struct Image {
        int x, y, width, height, layer;
        std::vector<std::uint32_t> pixels;
    };
    void Kitty(std::string_view command);
    void Sixel(std::string_view data);

    int width_, height_;
    CellPixels cell_;
    int column_ = 0, row_ = 0;
    std::vector<std::uint32_t> pixels_;  // what text and sixels leave
    std::map<unsigned, Image> images_;   // kitty images by id
    std::string pendingKitty_;           // base64 of a command still in chunks
    std::string pendingKeys_;
    std::vector<std::string> unknown_;
};
