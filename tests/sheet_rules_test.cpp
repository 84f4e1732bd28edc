// The rules the embedded picture sheets keep: where paint may lie, which
// palette entries it uses, and that each animation frame meets the scene
// without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"

namespace {

using Sheet = const std::uint8_t (&)[65536];
// A Sheet reference binds only to an array of exactly 65536 bytes, so SheetAreaBytes must be 65536
// too for the loops that run up to it to stay inside both sheets.
static_assert(sizeof SheetA == SheetAreaBytes && sizeof SheetB == SheetAreaBytes);
// Ties the two ways of walking a sheet together: the x, y loops end exactly where the check of the
// remaining storage begins, so no byte falls between them.
static_assert(SheetPictureBytes == SheetWidth * SheetHeight);

// Rows are stored one after another from the top. There is no range check: an x one past the right
// edge reads the first pixel of the next row.
std::uint8_t Pixel(Sheet sheet, int x, int y) { return sheet[y * SheetWidth + x]; }

// Right and bottom are exclusive, so a region's width is right - left and its last column is right
// - 1. The loops and the corner checks below count on this.
bool Inside(const Region& region, int x, int y) {
    return x >= region.left && x < region.right && y >= region.top && y < region.bottom;
}

// A frame is drawn at screen (88, 113) over the scene, whose sheet pixel
// (1, 5) is at screen (65, 0): frame pixel (c, r) covers scene pixel
// (24 + c, 118 + r).
constexpr int FrameOverSceneX = 88 - 65 + SceneRegion.left;
constexpr int FrameOverSceneY = 113 - 0 + SceneRegion.top;
// Pins the numbers worked out above to the layout: moving SceneRegion stops the build here instead
// of comparing frames with the wrong part of the scene.
static_assert(FrameOverSceneX == 24 && FrameOverSceneY == 118);

struct Frame {
    const char* name;
    Sheet sheet;
    Region region;    // what the program copies
    Region painting;  // the frame picture, 112 x 73
};

// The order matters: tests pick frames 1 and 2 by index, and the stage test takes the entry before
// as the previous picture.
const Frame Frames[] = {
    {"frame 1", SheetA, Frame1Region, Frame1Painting},
    {"frame 2", SheetA, Frame2Region, Frame2Painting},
    {"frame 3", SheetB, Frame3Region, Frame3Painting},
};

// Takes c and r from the corner of the copied region, so the same pair given to SceneUnder names
// the pixel at the same place on screen.
std::uint8_t FramePixel(const Frame& frame, int c, int r) {
    return Pixel(frame.sheet, frame.region.left + c, frame.region.top + r);
}
// The scene is in sheet A whichever sheet the frame comes from; frame pixel (0, 0) lies over scene
// sheet pixel (24, 118).
std::uint8_t SceneUnder(int c, int r) { return Pixel(SheetA, FrameOverSceneX + c, FrameOverSceneY + r); }

bool IsCaptionYellow(std::uint8_t entry) { return entry >= 248 && entry <= 254; }
bool IsCaptionEdge(std::uint8_t entry) { return entry == 204 || entry == 219 || entry == 238; }

TEST(SheetRules, StorageAfterThePictureIsZero) {
    // The counter is 32 bits wide because the end, 65536, does not fit in 16.
    for (std::uint32_t i = SheetPictureBytes; i < SheetAreaBytes; ++i) {
        ASSERT_EQ(SheetA[i], 0) << "sheet A byte " << i;
        ASSERT_EQ(SheetB[i], 0) << "sheet B byte " << i;
    }
}

TEST(SheetRules, ZeroOutsideTheDrawnAreas) {
    // Sheet A holds four drawn areas and a pixel may lie in any of them; sheet B holds frame 3
    // alone, so one test is enough there.
    const Region drawnInA[] = {ScenePainting, Frame1Painting, Frame2Painting, CaptionLettering};
    for (int y = 0; y < SheetHeight; ++y) {
        for (int x = 0; x < SheetWidth; ++x) {
            bool drawn = false;
            for (const Region& area : drawnInA) {
                drawn = drawn || Inside(area, x, y);
            }
            if (!drawn) {
                ASSERT_EQ(Pixel(SheetA, x, y), 0) << "sheet A (" << x << ", " << y << ")";
            }
            if (!Inside(Frame3Painting, x, y)) {
                ASSERT_EQ(Pixel(SheetB, x, y), 0) << "sheet B (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(SheetRules, DrawnAreasLieWhereTheRegionsTakeThem) {
    // The scene's right-hand column inside SceneRegion is the black column 193.
    EXPECT_EQ(ScenePainting.right, SceneRegion.right - 1);
    // Only the left and top edges are compared with the region. The copied widths are not all
    // alike, frame 3's being one column less than frame 2's, while each painting is 112 wide.
    for (const Frame& frame : Frames) {
        EXPECT_EQ(frame.painting.left, frame.region.left) << frame.name;
        EXPECT_EQ(frame.painting.top, frame.region.top) << frame.name;
        EXPECT_EQ(frame.painting.bottom - frame.painting.top, 73) << frame.name;
        EXPECT_EQ(frame.painting.right - frame.painting.left, 112) << frame.name;
    }
    // Two opposite corners prove that the whole rectangle lies inside; the - 1 turns the exclusive
    // edges into the last pixel.
    EXPECT_TRUE(Inside(CaptionRegion, CaptionLettering.left, CaptionLettering.top));
    EXPECT_TRUE(Inside(CaptionRegion, CaptionLettering.right - 1, CaptionLettering.bottom - 1));
}

TEST(SheetRules, SceneAndFramesUseOnlyTheirRampEntries) {
    struct Painted {
        const char* name;
        Sheet sheet;
        Region area;
    };
    const Painted areas[] = {{"scene", SheetA, ScenePainting},
                             {"frame 1", SheetA, Frame1Painting},
                             {"frame 2", SheetA, Frame2Painting},
                             {"frame 3", SheetB, Frame3Painting}};
    for (const Painted& painted : areas) {
        for (int y = painted.area.top; y < painted.area.bottom; ++y) {
            for (int x = painted.area.left; x < painted.area.right; ++x) {
                const std::uint8_t entry = Pixel(painted.sheet, x, y);
                // Entry 0 fails as well, so each area must be painted without holes. The int{}
                // prints the entry as a number, where a std::uint8_t would come out as a
                // character.
                ASSERT_TRUE(entry >= 36 && entry <= 196)
                    << painted.name << " (" << x << ", " << y << ") uses entry " << int{entry};
            }
        }
    }
}

TEST(SheetRules, SceneIsPaintedInLightAcrossTheWholeRamp) {
    // A lower entry is a lighter colour. A picture crushed into the dark end
    // reads as murky: the window and the background vanish.
    std::vector<std::uint8_t> entries;
    for (int y = ScenePainting.top; y < ScenePainting.bottom; ++y) {
        for (int x = ScenePainting.left; x < ScenePainting.right; ++x) {
            entries.push_back(Pixel(SheetA, x, y));
        }
    }
    const auto share = [&](auto inBand) {
        return static_cast<double>(std::count_if(entries.begin(), entries.end(), inBand)) / static_cast<double>(entries.size());
    };
    const double darkest = share([](std::uint8_t e) { return e >= 180 && e <= 196; });
    const double lighter = share([](std::uint8_t e) { return e < 120; });
    // Needs no lower bound: the ramp test already keeps scene entries at 36 or above, hence the
    // 36-80 in the printed line.
    const double lights = share([](std::uint8_t e) { return e <= 80; });
    // Sorts only as far as needed to put the median in the middle position. It reorders the
    // entries, which does not matter as their places on the sheet are no longer used.
    std::nth_element(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2), entries.end());
    const int median = entries[entries.size() / 2];
    std::printf("scene: median entry %d, %.1f %% in 180-196, %.1f %% lighter than 120, %.1f %% in 36-80\n", median,
                100 * darkest, 100 * lighter, 100 * lights);
    // As lower is lighter, the median has an upper limit. Of 10,000 pixels, at most 3,500 may lie
    // in 180-196, at least 2,000 below 120, and at least 500 at 80 or below.
    EXPECT_LE(median, 160) << "median entry";
    EXPECT_LE(darkest, 0.35) << "share in the darkest sixteenth";
    EXPECT_GE(lighter, 0.20) << "share lighter than entry 120";
    EXPECT_GE(lights, 0.05) << "share among the lights";
}

TEST(SheetRules, CaptionIsYellowLetteringEdgedInDarkEntries) {
    int yellow = 0;
    // Indexed directly by palette entry, so 256 counters cover every value a pixel can have.
    int edges[256] = {};
    for (int y = CaptionLettering.top; y < CaptionLettering.bottom; ++y) {
        for (int x = CaptionLettering.left; x < CaptionLettering.right; ++x) {
            const std::uint8_t entry = Pixel(SheetA, x, y);
            // Entry 0 is allowed here as the ground around the letters; the neighbour check below
            // keeps it away from the yellow.
            ASSERT_TRUE(entry == 0 || IsCaptionYellow(entry) || IsCaptionEdge(entry))
                << "(" << x << ", " << y << ") uses entry " << int{entry};
            if (IsCaptionEdge(entry)) {
                ++edges[entry];
            }
            if (!IsCaptionYellow(entry)) {
                continue;
            }
            ++yellow;
            // Every letter is edged: no yellow pixel touches the black.
            const int neighbours[][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            // A neighbour may lie just outside CaptionLettering, where the sheet is 0 unless
            // another drawn area covers it. Yellow on the border of the area therefore fails too:
            // the edging has to fit inside.
            for (const auto& n : neighbours) {
                EXPECT_NE(Pixel(SheetA, n[0], n[1]), 0) << "yellow at (" << x << ", " << y << ") meets black";
            }
            // Bright at the top, shading down: never lighter below.
            if (IsCaptionYellow(Pixel(SheetA, x, y + 1))) {
                // Compared only while the pixel below is yellow too, so an edge pixel ends the run
                // and the next stroke may start bright again. 250 above 251 passes, 251 above 250
                // fails.
                EXPECT_GE(Pixel(SheetA, x, y + 1), entry) << "(" << x << ", " << y << ")";
            }
        }
    }
    EXPECT_GT(yellow, 200) << "too little lettering for two words";
    for (int entry : {204, 219, 238}) {
        EXPECT_GT(edges[entry], 0) << "no edging in entry " << entry;
    }
}

TEST(SheetRules, EachFrameMeetsTheSceneAlongItsWholeOuterEdge) {
    for (const Frame& frame : Frames) {
        const int width = frame.region.right - frame.region.left;
        const int height = frame.region.bottom - frame.region.top;
        for (int c = 0; c < width; ++c) {
            // The top and bottom rows, then the left and right columns below. The edge is that of
            // the copied region, not of the painting, because that is where the seam would show on
            // screen.
            for (int r : {0, height - 1}) {
                EXPECT_EQ(FramePixel(frame, c, r), SceneUnder(c, r)) << frame.name << " (" << c << ", " << r << ")";
            }
        }
        for (int r = 0; r < height; ++r) {
            for (int c : {0, width - 1}) {
                EXPECT_EQ(FramePixel(frame, c, r), SceneUnder(c, r)) << frame.name << " (" << c << ", " << r << ")";
            }
        }
    }
}

TEST(SheetRules, FrameTwosLastColumnMatchesTheSceneBesideTheNarrowerFrameThree) {
    // While frame 3 is shown, the column it does not cover keeps frame 2's.
    const Frame& frame2 = Frames[1];
    // Frame 3 covers columns 0 to its width - 1, so its width is also the index of the first
    // column it leaves uncovered. The assertion below makes sure that this is frame 2's last
    // column and the only one left over.
    const int column = Frame3Region.right - Frame3Region.left;
    ASSERT_EQ(column + 1, Frame2Region.right - Frame2Region.left);
    for (int r = 0; r < Frame2Region.bottom - Frame2Region.top; ++r) {
        EXPECT_EQ(FramePixel(frame2, column, r), SceneUnder(column, r)) << "row " << r;
    }
}

TEST(SheetRules, FrameOneKeepsTheScenesTopSevenRows) {
    // The last backward copy restores the scene from screen row 120, so
    // rows 113-119 keep frame 1's top seven rows.
    const int keptRows = SceneLowerRegion.top - FrameOverSceneY;
    ASSERT_EQ(keptRows, 7);
    for (int r = 0; r < keptRows; ++r) {
        for (int c = 0; c < Frame1Region.right - Frame1Region.left; ++c) {
            EXPECT_EQ(FramePixel(Frames[0], c, r), SceneUnder(c, r)) << "(" << c << ", " << r << ")";
        }
    }
}

TEST(SheetRules, EachFrameShowsANewStageOfTheChange) {
    // Pixels that differ from the scene, and from the frame before.
    auto differing = [](auto pixelOf, auto otherOf) {
        // Both arguments are functions of (c, r), so the same count serves for frame against scene
        // and for frame against frame.
        int count = 0;
        // The part every frame covers on screen.
        for (int r = 0; r < Frame3Region.bottom - Frame3Region.top; ++r) {
            for (int c = 0; c < Frame3Region.right - Frame3Region.left; ++c) {
                count += pixelOf(c, r) != otherOf(c, r) ? 1 : 0;
            }
        }
        return count;
    };
    for (int i = 0; i < 3; ++i) {
        const Frame& frame = Frames[i];
        const int fromScene = differing([&](int c, int r) { return FramePixel(frame, c, r); }, SceneUnder);
        EXPECT_GT(fromScene, 300) << frame.name << " hardly changes the scene";
        // Frame 1 has no frame before it. For the others this catches a repeated picture, which
        // could still differ enough from the scene to pass the check above.
        if (i > 0) {
            const int fromPrevious = differing([&](int c, int r) { return FramePixel(frame, c, r); },
                                               [&](int c, int r) { return FramePixel(Frames[i - 1], c, r); });
            EXPECT_GT(fromPrevious, 300) << frame.name << " hardly differs from the frame before";
        }
    }
}

}  // namespace
