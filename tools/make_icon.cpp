// Build step: the desktop icon of SIZE x SIZE pixels, the portrait's head.
//
//   make_icon SHEET.png HEAD_LARGE.png SIZE OUTPUT.png
//
// Up to 32 pixels it is drawn for its size. Larger, it is the head resampled
// from the scene sheet, or, above the sheet's own 84 x 70 pixels, from the
// head the painter left at four times that resolution, so a large icon is
// painted at its size rather than enlarged. Either way the head looks
// square, as on a VGA monitor, which showed each pixel 5:6.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "artwork/region.h"
#include "artwork/sheet_layout.h"
#include "platform/image/png_image.h"
#include "tools/drawn_icon.h"

namespace {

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

// Reads an indexed PNG that must hold `crop`.
std::string ReadCovering(const char* path, Region crop, IndexedImage& image) {
    if (std::string problem = ReadIndexedPng(path, image); !problem.empty()) {
        return problem;
    }
    if (image.width < crop.right || image.height < crop.bottom) {
        return std::string(path) + " is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
               ", too small for the head at (" + std::to_string(crop.left) + ", " + std::to_string(crop.top) +
               ")-(" + std::to_string(crop.right) + ", " + std::to_string(crop.bottom) + ")";
    }
    return "";
}

std::string MakeIcon(const char* sheetPath, const char* headPath, int size, std::vector<std::uint8_t>& rgb) {
    IndexedImage sheet;
    if (std::string problem = ReadCovering(sheetPath, HeadInScene, sheet); !problem.empty()) {
        return problem;
    }
    if (size <= LargestDrawnIcon) {
        rgb = DrawnIcon(size, sheet.palette);
        return "";
    }
    const int sheetWidth = HeadInScene.right - HeadInScene.left;
    if (size <= sheetWidth) {
        rgb = Resample(sheet, HeadInScene, size);
        return "";
    }
    // The large head covers the same crop, four samples a sheet pixel each way.
    const Region whole{0, 0, static_cast<std::int16_t>(sheetWidth * 4),
                       static_cast<std::int16_t>((HeadInScene.bottom - HeadInScene.top) * 4)};
    IndexedImage head;
    if (std::string problem = ReadCovering(headPath, whole, head); !problem.empty()) {
        return problem;
    }
    rgb = Resample(head, whole, size);
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view sizeText = argc == 5 ? argv[3] : "";
    const auto [end, error] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (argc != 5 || error != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 ||
        size > 1024) {
        std::fprintf(stderr, "usage: make_icon SHEET.png HEAD_LARGE.png SIZE OUTPUT.png (SIZE 1-1024)\n");
        return 2;
    }
    std::vector<std::uint8_t> rgb;
    if (std::string problem = MakeIcon(argv[1], argv[2], size, rgb); !problem.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
        return 1;
    }
    if (std::string problem = WriteRgbPng(argv[4], size, size, rgb); !problem.empty()) {
        std::fprintf(stderr, "make_icon: %s\n", problem.c_str());
        return 1;
    }
    return 0;
}
