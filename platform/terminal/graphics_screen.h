// What a graphics terminal (kitty graphics or sixels) shows, and the bytes
// that bring it to a new picture. Only the rectangle that changed is sent:
// kitty puts it as an image of its own over the whole picture last sent;
// sixels paint it over what is there, from a cell's corner. The margins
// are black, whatever the terminal's own background.
#pragma once

#include <memory>
#include <string>

#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/picture_area.h"
#include "platform/terminal/pixel_layout.h"
#include "platform/terminal/terminal_capabilities.h"

class GraphicsScreen {
public:
    // `mode`: KittyGraphics or Sixels.
    explicit GraphicsScreen(PixelMode mode) : mode_(mode) {}

    // The first picture, and any after Forget() or in a new layout, clears
    // the screen and sends the whole picture.
    std::string Update(const Picture& picture, const PixelLayout& layout);
    // The screen's content is unknown (resized, or drawn over).
    void Forget() { known_ = false; }

private:
    std::string Whole(const Picture& picture);
    std::string KittyChange(const Picture& picture);
    std::string SixelChange(const Picture& picture);
    // The cursor to the cell holding scaled pixel (x, y) of the picture.
    std::string MoveToPixel(int x, int y) const;

    PixelMode mode_;
    PixelLayout layout_;
    bool known_ = false;
    // Kitty: the whole picture last sent, under any changed rectangle.
    std::unique_ptr<Picture> base_ = std::make_unique<Picture>();
    std::unique_ptr<Picture> shown_ = std::make_unique<Picture>();
    // Kitty image ids: the whole picture's and the rectangle's each take
    // turns between two, so the new one is up before the old one goes.
    unsigned wholeId_ = 1;
    unsigned changeId_ = 0;  // zero: none shown
    int layer_ = 0;
};
