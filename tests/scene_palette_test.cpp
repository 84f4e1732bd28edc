/*
 * Checks the 768-byte scene palette, 256 entries of three colour components, against fixed values:
 * the six-bit range, black and white at the two ends, a falling sepia ramp in entries 1 to 247 and
 * a yellow ramp in entries 248 to 254.
 */
#include "artwork/scene_palette.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rgb = std::array<int, 3>;

// Entry n starts at byte 3 * n, so entry 255 takes bytes 765 to 767, the last three of the table.
Rgb Entry(int entry) {
    return {ScenePalette[3 * entry], ScenePalette[3 * entry + 1], ScenePalette[3 * entry + 2]};
}

TEST(ScenePalette, EveryComponentIsSixBits) {
    for (int i = 0; i < 768; ++i) {
        EXPECT_LE(ScenePalette[i], 63) << "byte " << i;
    }
}

TEST(ScenePalette, BlackAtZeroAndWhiteAtTheTop) {
    EXPECT_EQ(Entry(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(Entry(255), (Rgb{63, 63, 63}));
}

TEST(ScenePalette, SepiaRampPassesThroughItsTellingRows) {
    const struct {
        int entry;
        Rgb colour;
    } rows[] = {{1, {63, 49, 40}}, {64, {47, 36, 30}}, {128, {31, 24, 19}}, {192, {14, 11, 9}}, {247, {1, 1, 0}}};
    for (const auto& row : rows) {
        EXPECT_EQ(Entry(row.entry), row.colour) << "entry " << row.entry;
    }
}

TEST(ScenePalette, SepiaRampFallsByAtMostOneLevelPerEntryAndNeverRises) {
    // Each pass also reads entry + 1, so the last pair compared is 246 and 247. Entry 248 starts
    // the yellow ramp and would break the rule.
    for (int entry = 1; entry < 247; ++entry) {
        const Rgb here = Entry(entry), next = Entry(entry + 1);
        for (std::size_t k = 0; k < 3; ++k) {
            const int fall = here[k] - next[k];
            EXPECT_TRUE(fall == 0 || fall == 1) << "entry " << entry << " component " << k << " falls by " << fall;
        }
    }
}

TEST(ScenePalette, YellowRampForTheCaption) {
    const Rgb yellows[] = {{63, 63, 0}, {55, 55, 0}, {48, 48, 0}, {41, 41, 0}, {34, 34, 0}, {27, 27, 0}, {20, 20, 0}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Entry(248 + i), yellows[i]) << "entry " << 248 + i;
    }
}

}  // namespace
