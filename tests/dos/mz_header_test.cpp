#include "tools/mz_header.h"

#include <gtest/gtest.h>

namespace {

int Word(const MzHeader& header, int at) { return header[at] | header[at + 1] << 8; }

struct PageCase {
    std::uint32_t imageBytes;
    int bytesInLastPage;  // 0 = the last page is full
    int pages;
};

// The file is the 32-byte header plus the image, counted in 512-byte pages.
TEST(MzHeader, CountsPagesAndTheLastPagesBytes) {
    const PageCase cases[] = {
        {1, 33, 1},
        {480, 0, 1},  // 512 bytes exactly: DOS would load 512 too few with 512 here
        {481, 1, 2},
        {137904, 208, 270},
    };
    for (const PageCase& c : cases) {
        MzHeader header;
        ASSERT_EQ(MakeMzHeader({c.imageBytes, 0, 0x100}, header), "") << c.imageBytes;
        EXPECT_EQ(Word(header, 0x02), c.bytesInLastPage) << c.imageBytes;
        EXPECT_EQ(Word(header, 0x04), c.pages) << c.imageBytes;
    }
}

TEST(MzHeader, StartsAtTheEntryWithTheStackInTheLoadSegment) {
    MzHeader header;
    ASSERT_EQ(MakeMzHeader({0x2000, 0x0123, 0x1AB0}, header), "");
    EXPECT_EQ(header[0], 'M');
    EXPECT_EQ(header[1], 'Z');
    EXPECT_EQ(Word(header, 0x06), 0);  // no relocations
    EXPECT_EQ(Word(header, 0x08), 2);  // the header is two paragraphs
    EXPECT_EQ(Word(header, 0x0E), 0);  // SS
    EXPECT_EQ(Word(header, 0x10), 0x1AB0);
    EXPECT_EQ(Word(header, 0x14), 0x0123);
    EXPECT_EQ(Word(header, 0x16), 0);  // CS
    // Minimum and maximum extra memory both 0 would load the program high.
    EXPECT_NE(Word(header, 0x0A) | Word(header, 0x0C), 0);
}

TEST(MzHeader, RefusesImagesConventionalMemoryCannotHold) {
    MzHeader header;
    EXPECT_NE(MakeMzHeader({0, 0, 0x100}, header), "");
    EXPECT_NE(MakeMzHeader({640 * 1024 + 1, 0, 0x100}, header), "");
}

}  // namespace
