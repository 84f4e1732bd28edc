/*
 * Copies rectangles of the artwork sheets into display memory, for the opening picture and for the
 * animation played while Space is held. The opening picture counts on the caller having blacked
 * out the palette; each step of the animation waits for the retrace before it draws.
 */
#include "presentation/storyboard.h"

#include "artwork/scene_palette.h"
#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"
#include "display/hardware.h"
#include "display/palette.h"
#include "display/planar_rect.h"
#include "display/retrace.h"
#include "presentation/scan_bytes.h"

namespace {

struct ScreenPosition {
    std::uint16_t x;
    std::uint16_t y;
};

constexpr ScreenPosition ScenePosition{65, 0};
constexpr ScreenPosition CaptionPosition{115, 182};
constexpr ScreenPosition FramePosition{88, 113};
constexpr ScreenPosition SceneLowerPosition{65, 120};

void Draw(const Region& region, const std::uint8_t (&sheet)[65536], ScreenPosition at) {
    PutPlanarRect(region.left, region.top, region.right, region.bottom, at.x, at.y, 0, 0,
                  SheetWidth, SheetWidth, AreaOf(sheet), DisplayMemory);
}

void DrawAfterRetrace(const Region& region, const std::uint8_t (&sheet)[65536],
                      ScreenPosition at) {
    WaitRetrace();
    Draw(region, sheet, at);
}

}  // namespace

void ShowOpeningPicture() {
    Draw(SceneRegion, SheetA, ScenePosition);
    Draw(CaptionRegion, SheetA, CaptionPosition);
    LoadPalette(AreaOf(ScenePalette), 0);
}

void PlayKeyHoldAnimation() {
    DrawAfterRetrace(Frame1Region, SheetA, FramePosition);
    DrawAfterRetrace(Frame2Region, SheetA, FramePosition);
    DrawAfterRetrace(Frame3Region, SheetB, FramePosition);
    // A busy wait on the port: whatever byte replaces Space ends the hold, not just its release.
    while (ReadScanByte() == ScanSpace) {
    }
    // Frame 3 is still on the screen, so the way back begins at frame 2.
    DrawAfterRetrace(Frame2Region, SheetA, FramePosition);
    DrawAfterRetrace(Frame1Region, SheetA, FramePosition);
    DrawAfterRetrace(SceneLowerRegion, SheetA, SceneLowerPosition);
}
