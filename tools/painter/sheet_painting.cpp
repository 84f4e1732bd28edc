/*
 * Renders the scene once for each stage of the book and assembles the sheets from the results.
 * Each rendering is downsampled and turned into palette entries on a full-size sheet of its own,
 * at the scene's own position. The three animation stages then pass on only their frame rectangle,
 * while the closed book supplies the scene itself and the enlarged head.
 */
#include "tools/painter/sheet_painting.h"

#include "artwork/sheet_layout.h"
#include "tools/painter/caption_font.h"
#include "tools/painter/scene.h"
#include "tools/painter/tone.h"

namespace painter {

namespace {

constexpr char CaptionText[] = "HOLD SPACE";

std::size_t At(int x, int y) { return static_cast<std::size_t>(y) * SheetWidth + static_cast<std::size_t>(x); }

// Both buffers must be whole sheets, because At steps by SheetWidth in each. The last row read is
// 118 + 72 = 190, the last one the scene paints.
void PasteFrame(std::vector<std::uint8_t>& sheet, const std::vector<std::uint8_t>& stageSheet, int left, int top) {
    for (int r = 0; r < FrameHeight; ++r) {
        for (int c = 0; c < FrameWidth; ++c) {
            sheet[At(left + c, top + r)] = stageSheet[At(FrameSceneLeft + c, FrameSceneTop + r)];
        }
    }
}

}  // namespace

std::vector<std::uint8_t> PaintSceneSheet(const Canvas& canvas) {
    const PixelPicture picture{canvas.Left(), canvas.Top(), canvas.PixelWidth(), canvas.PixelHeight(), canvas.Downsample()};
    const std::vector<std::uint8_t> entries = FinishedEntries(picture);
    std::vector<std::uint8_t> sheet(SheetPictureBytes, 0);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            sheet[At(picture.left + x, picture.top + y)] = entries[static_cast<std::size_t>(y * picture.width + x)];
        }
    }
    return sheet;
}

PaintedSheets PaintSheets() {
    const Canvas scene = PaintScene(ClosedBook);
    PaintedSheets sheets{PaintSceneSheet(scene), std::vector<std::uint8_t>(SheetPictureBytes, 0), {}};
    for (const float luminance : scene.SamplesOver(HeadInScene.left, HeadInScene.top, HeadInScene.right, HeadInScene.bottom)) {
        sheets.head.push_back(EntryOf(luminance));
    }
    // Finishing comes before the copy, so the position-keyed dither has the same phase in a frame
    // as in the scene, wherever the frame lands.
    PasteFrame(sheets.a, PaintSceneSheet(PaintScene(CoverLifting)), Frame1Painting.left, Frame1Painting.top);
    PasteFrame(sheets.a, PaintSceneSheet(PaintScene(BirdRising)), Frame2Painting.left, Frame2Painting.top);
    PasteFrame(sheets.b, PaintSceneSheet(PaintScene(WingsSpread)), Frame3Painting.left, Frame3Painting.top);
    // Centred in the lettering's area.
    const int left = (CaptionLettering.left + CaptionLettering.right - TextWidth(CaptionText)) / 2;
    LetterCaption(sheets.a, CaptionText, left, CaptionLettering.top + 2);
    return sheets;
}

}  // namespace painter
