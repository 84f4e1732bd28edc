// The picture resampled to another size by area: every output pixel the
// weighted mean of the picture pixels it covers. Any rectangle of the output
// can be made on its own, and comes out as it would within the whole.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pc/vga/scan_out.h"
#include "platform/terminal/picture_area.h"

class AreaScaler {
public:
    // From a `pictureWidth` x `pictureHeight` picture to `width` x `height`.
    AreaScaler(int pictureWidth, int pictureHeight, int width, int height);

    // `area` (in output pixels) of the resampled picture, as RGB rows.
    void Scale(const Picture& picture, PixelRect area, std::vector<std::uint8_t>& out) const;

    bool From(const Picture& picture) const {
        return picture.width == pictureWidth_ && picture.height == pictureHeight_;
    }

private:
    struct Tap {
        int source;
        float weight;
    };
    // For each output column and row, the picture pixels it covers.
    std::vector<std::vector<Tap>> across_;
    std::vector<std::vector<Tap>> down_;
    int pictureWidth_;
    int pictureHeight_;
};
