// Build step: the desktop icon, the portrait's head cut from the scene sheet
// and resampled to a square of SIZE pixels.
//
//   make_icon SHEET.png SIZE OUTPUT.png
//
// The crop is 84 x 70 sheet pixels: a VGA monitor showed each pixel 5:6,
// so the head looks square on the icon as it did on the screen.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/region.h"
#include "platform/image/png_image.h"

namespace {

constexpr Region HeadRegion{50, 10, 134, 80};

// How much of source pixel `source` (its span [source, source + 1)) lies
// under the span [start, end) that one icon pixel covers, in source pixels.
double Overlap(int source, double start, double end) {
    return std::max(0.0, std::min(end, source + 1.0) - std::max(start, static_cast<double>(source)));
}

// Each icon pixel is the area-weighted mean of the sheet pixels under it, so
// small sizes keep the face's lines and large ones blend between pixels.
std::vector<std::uint8_t> Resample(const IndexedImage& sheet, Region crop, int size) {
    const double stepX = static_cast<double>(crop.right - crop.left) / size;
    const double stepY = static_cast<double>(crop.bottom - crop.top) / size;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(size * size * 3));
    for (int y = 0; y < size; ++y) {
        const double top = crop.top + y * stepY;
        const double bottom = top + stepY;
        for (int x = 0; x < size; ++x) {
            const double left = crop.left + x * stepX;
            const double right = left + stepX;
            double sum[3] = {0, 0, 0};
            for (int sy = static_cast<int>(top); sy < bottom; ++sy) {
                const double weightY = Overlap(sy, top, bottom);
                for (int sx = static_cast<int>(left); sx < right; ++sx) {
                    const double weight = weightY * Overlap(sx, left, right);
                    const std::size_t entry = sheet.indices[static_cast<std::size_t>(sy * sheet.width + sx)];
                    for (std::size_t c = 0; c < 3; ++c) {
                        sum[c] += weight * sheet.palette[entry * 3 + c];
                    }
                }
            }
            for (double channel : sum) {
                rgb.push_back(static_cast<std::uint8_t>(std::clamp(channel / (stepX * stepY) + 0.5, 0.0, 255.0)));
            }
        }
    }
    return rgb;
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view sizeText = argc == 4 ? argv[2] : "";
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 4 || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 ||
        size > 1024) {
        std::fprintf(stderr, "usage: make_icon SHEET.png SIZE OUTPUT.png (SIZE 1-1024)\n");
        return 2;
    }
    IndexedImage sheet;
    if (std::string problem = ReadIndexedPng(argv[1], sheet); !problem.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
        return 1;
    }
    if (sheet.width < HeadRegion.right || sheet.height < HeadRegion.bottom) {
        std::fprintf(stderr, "make_icon: %s is %d x %d, too small for the head at (%d, %d)-(%d, %d)\n",
                     argv[1], sheet.width, sheet.height, HeadRegion.left, HeadRegion.top, HeadRegion.right,
                     HeadRegion.bottom);
        return 1;
    }
    if (std::string problem = WriteRgbPng(argv[3], size, size, Resample(sheet, HeadRegion, size));
        !problem.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
