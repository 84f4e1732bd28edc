/*
 * Cuts a square of WindowIconSide pixels out of sheet A, turns each palette index into three
 * colour bytes and gives the result to SDL as the window's icon.
 */
#include "platform/window/window_icon.h"

#include "artwork/region.h"
#include "artwork/scene_palette.h"
#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"

namespace {

// The head in the scene on sheet A, cap to beard.
constexpr Region FaceRegion{57, 9, 57 + WindowIconSide, 9 + WindowIconSide};

// The DAC's 6-bit levels spread over 8 bits, 63 becoming 255.
std::uint8_t EightBitLevel(std::uint8_t level) {
    // The top two bits are repeated at the bottom, so 0 stays 0 and 32 becomes 128 + 2 = 130.
    return static_cast<std::uint8_t>((level << 2) | (level >> 4));
}

}  // namespace

WindowIconPixels PortraitFaceIcon() {
    WindowIconPixels pixels{};
    std::size_t out = 0;
    for (int y = FaceRegion.top; y < FaceRegion.bottom; ++y) {
        for (int x = FaceRegion.left; x < FaceRegion.right; ++x) {
            const std::uint8_t index = SheetA[y * SheetWidth + x];
            for (int channel = 0; channel < 3; ++channel) {
                pixels[out++] = EightBitLevel(ScenePalette[index * 3 + channel]);
            }
        }
    }
    return pixels;
}

void SetPortraitIcon(SDL_Window* window) {
    WindowIconPixels pixels = PortraitFaceIcon();
    // The surface borrows `pixels` instead of copying them, so the array must stay alive until the
    // surface is freed.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), WindowIconSide, WindowIconSide, 24,
                                                           WindowIconSide * 3, SDL_PIXELFORMAT_RGB24);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}
