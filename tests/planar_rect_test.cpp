/*
 * Tests PutPlanarRect, which copies a rectangle of one-byte pixels into the four planes of the
 * display, against a closed form: column x goes to plane x mod 4, at offset targetBase +
 * targetWidth / 4 * y + x / 4 modulo 65,536. ExpectClosedForm predicts the whole of display memory
 * from its state before a call and compares it afterwards. The recorded port and memory accesses
 * hold what the final contents cannot show: the order and number of the writes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "display/planar_rect.h"
#include "display/unchained_mode.h"
#include "machine_fixture.h"

namespace {

alignas(16) std::uint8_t Source[65536];

struct RectCase {
    std::int16_t left, top, right, bottom;
    std::uint16_t destX, destY, sourceBase, targetBase, sourceWidth, targetWidth;
};

std::ostream& operator<<(std::ostream& out, const RectCase& c) {
    return out << "rect " << c.left << "," << c.top << "-" << c.right << "," << c.bottom << " at " << c.destX << ","
               << c.destY << " bases " << c.sourceBase << "/" << c.targetBase << " widths " << c.sourceWidth << "/"
               << c.targetWidth;
}

// GoogleTest builds the fixture anew for each test, so each has a machine of its own, while Source
// is shared and refilled with the same bytes.
class PlanarRect : public ::testing::Test {
protected:
    void SetUp() override {
        for (std::size_t i = 0; i < sizeof Source; ++i) {
            // Within a page of 256, neighbouring bytes differ by 131, and bytes a page apart
            // differ by 7 (both modulo 256), so a copy shifted by a column or a page shows.
            Source[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8) * 7 + 1);
        }
        InitUnchainedMode();
    }

    // Where the closed form puts every source byte, applied to a copy of the
    // planes as they were before the call.
    void ExpectClosedForm(const RectCase& c) {
        std::vector<std::uint8_t> expected(4 * PlaneBytes);
        for (unsigned plane = 0; plane < 4; ++plane) {
            for (std::uint32_t o = 0; o < PlaneBytes; ++o) {
                expected[plane * PlaneBytes + o] = PlaneByte(vga(), plane, static_cast<std::uint16_t>(o));
            }
        }
        if (c.right > c.left && c.bottom > c.top) {
            const unsigned w = static_cast<unsigned>(c.right - c.left);
            const unsigned h = static_cast<unsigned>(c.bottom - c.top);
            const unsigned r = c.targetWidth / 4u;
            // The order of the loops matters: with a small targetWidth the rows overlap in the
            // planes and the later write wins, so the prediction must go row by row, left to
            // right.
            for (unsigned y = 0; y < h; ++y) {
                for (unsigned col = 0; col < w; ++col) {
                    // A negative left or top becomes a large unsigned number, and the cast to 16
                    // bits brings the sum back. For left -3, top 2, base 1000 and width 200, the
                    // first byte is at 1000 + 400 - 3 = 1397.
                    const std::uint16_t s = static_cast<std::uint16_t>(
                        c.sourceBase + c.sourceWidth * (static_cast<unsigned>(c.top) + y) +
                        static_cast<unsigned>(c.left) + col);
                    const unsigned x = c.destX + col;  // exact, not wrapped
                    const std::uint16_t t = static_cast<std::uint16_t>(c.targetBase + r * (c.destY + y) + x / 4);
                    expected[(x % 4) * PlaneBytes + t] = Source[s];
                }
            }
        }
        PutPlanarRect(c.left, c.top, c.right, c.bottom, c.destX, c.destY, c.sourceBase, c.targetBase,
                      c.sourceWidth, c.targetWidth, AreaOf(Source), DisplayMemory);
        // All four planes are compared in full, so a stray write outside the rectangle fails too.
        // The assertion leaves only this helper, and the caller goes on with its next case.
        for (unsigned plane = 0; plane < 4; ++plane) {
            for (std::uint32_t o = 0; o < PlaneBytes; ++o) {
                ASSERT_EQ(expected[plane * PlaneBytes + o], PlaneByte(vga(), plane, static_cast<std::uint16_t>(o)))
                    << c << ": plane " << plane << " offset " << o;
            }
        }
    }

    VgaAdapter& vga() { return bound.machine.Vga(); }

    BoundMachine bound;
};

TEST_F(PlanarRect, MatchesTheClosedFormForEveryPlanePhaseAndEdge) {
    const RectCase cases[] = {
        // destX mod 4 = 0, 1, 2, 3.
        {1, 5, 194, 187, 88, 113, 0, 0, 320, 320},
        {1, 5, 194, 187, 65, 0, 0, 0, 320, 320},
        {10, 20, 17, 23, 66, 7, 0, 0, 320, 320},
        {10, 20, 17, 23, 319, 199, 0, 0, 320, 320},
        // The caption: rows 200 and 201 go to hidden memory, nothing wraps.
        {195, 150, 300, 170, 115, 182, 0, 0, 320, 320},
        // Far past the visible page and into the wrap at 65,536.
        {0, 0, 40, 12, 300, 815, 0, 0, 320, 320},
        {0, 0, 9, 3, 1, 2, 65530, 65500, 320, 320},
        // A source that starts left of its base, another width, a page base.
        {-3, 2, 5, 4, 6, 10, 1000, 16000, 200, 160},
        // Rows past the end of the source area wrap inside it.
        {0, 200, 64, 210, 0, 0, 0, 0, 320, 320},
    };
    // The cases run on the same planes without a reset, since each prediction starts from what the
    // last case left.
    for (const RectCase& c : cases) {
        ExpectClosedForm(c);
    }
    // The fixed seed repeats the same cases from run to run. Both ends of a range can be picked,
    // so a width or height of 0 may occur, and bases up to 65535 make offsets wrap.
    std::mt19937 random(20261222);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 60; ++i) {
        const auto left = static_cast<std::int16_t>(pick(-50, 400));
        const auto top = static_cast<std::int16_t>(pick(-20, 300));
        ExpectClosedForm({left, top, static_cast<std::int16_t>(left + pick(0, 120)),
                          static_cast<std::int16_t>(top + pick(0, 40)), static_cast<std::uint16_t>(pick(0, 700)),
                          static_cast<std::uint16_t>(pick(0, 900)), static_cast<std::uint16_t>(pick(0, 65535)),
                          static_cast<std::uint16_t>(pick(0, 65535)), static_cast<std::uint16_t>(pick(1, 640)),
                          static_cast<std::uint16_t>(pick(4, 1280))});
    }
}

TEST_F(PlanarRect, AnEmptyRectangleTouchesNothing) {
    // The last case catches a size computed in 16 bits: -32768 - 32767 is -65535, which wraps to a
    // height of 1 and would draw a row.
    const RectCase empty[] = {
        {10, 10, 10, 20, 0, 0, 0, 0, 320, 320},    // zero width
        {10, 10, 9, 20, 0, 0, 0, 0, 320, 320},     // negative width
        {10, 10, 20, 10, 0, 0, 0, 0, 320, 320},    // zero height
        {-5, 10, -32768, 20, 0, 0, 0, 0, 320, 320},  // signed comparison
        {0, 32767, 10, -32768, 0, 0, 0, 0, 320, 320},
    };
    for (const RectCase& c : empty) {
        std::vector<Access> log;
        bound.machine.RecordAccesses(&log);
        ExpectClosedForm(c);
        bound.machine.RecordAccesses(nullptr);
        EXPECT_TRUE(log.empty()) << c;
    }
}

TEST_F(PlanarRect, WritesOneMapMaskPerPixelInSourceOrderAndLeavesTheLastPlane) {
    std::vector<Access> log;
    bound.machine.RecordAccesses(&log);
    PutPlanarRect(0, 0, 6, 2, 67, 0, 0, 0, 320, 320, AreaOf(Source), DisplayMemory);
    bound.machine.RecordAccesses(nullptr);
    // One index write, then a mask write and a memory write for each of 6 x 2 pixels: 25 entries.
    // Reads of Source are not among them, as it is an ordinary array.
    ASSERT_EQ(log.size(), 1u + 12u * 2u);
    EXPECT_EQ(log[0].kind, Access::Kind::PortWrite8);
    EXPECT_EQ(log[0].where, 0x3C4);
    EXPECT_EQ(log[0].value, 0x02);
    // destX 67: planes 3, 0, 1, 2, 3, 0; the offset steps after plane 3.
    const std::uint16_t masks[] = {0x88, 0x11, 0x22, 0x44, 0x88, 0x11};
    // 67 / 4 is 16 with remainder 3, so the first pixel goes to plane 3 at offset 16, and the
    // next, x = 68, to plane 0 at 17. The mask is 11h shifted left by the plane: 88h for plane 3.
    const std::uint16_t offsets[] = {16, 17, 17, 17, 17, 18};
    for (int row = 0; row < 2; ++row) {
        for (int pixel = 0; pixel < 6; ++pixel) {
            const Access& mask = log[1 + (row * 6 + pixel) * 2];
            const Access& write = log[2 + (row * 6 + pixel) * 2];
            EXPECT_EQ(mask.kind, Access::Kind::PortWrite8);
            EXPECT_EQ(mask.where, 0x3C5);
            EXPECT_EQ(mask.value, masks[pixel]);
            EXPECT_EQ(write.kind, Access::Kind::MemoryWrite);
            EXPECT_EQ(write.where, offsets[pixel] + 80 * row);
            EXPECT_EQ(write.value, Source[row * 320 + pixel]);
        }
    }
    EXPECT_EQ(vga().sequencer.index, 0x02);
    EXPECT_EQ(vga().sequencer.mapMask, 0x01);  // 11h written; bits 4-7 are not kept
}

// The fuzzer's case: offsets at the very top of 16-bit range, read from and
// written to display memory. Every read and write is at the closed form's
// 16-bit offset, each pixel's byte goes to the plane of its column, and the
// 16-bit products wrap instead of overflowing.
TEST_F(PlanarRect, DisplayToDisplayWithEveryOffsetAtTheTopOfItsRangeWraps) {
    const RectCase c{-5, -7, 30, 20, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::vector<Access> log;
    bound.machine.RecordAccesses(&log);
    PutPlanarRect(c.left, c.top, c.right, c.bottom, c.destX, c.destY, c.sourceBase, c.targetBase, c.sourceWidth,
                  c.targetWidth, DisplayMemory, DisplayMemory);
    bound.machine.RecordAccesses(nullptr);
    const unsigned width = 35, height = 27;
    // The source is display memory here, so a read is logged between each mask and its write: 1 +
    // 3 * 945 = 2836 entries.
    ASSERT_EQ(log.size(), 1u + 3u * width * height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned col = 0; col < width; ++col) {
            // Unsigned operands make the products wrap with a defined result. For the first pixel
            // this is, modulo 65,536, -1 + 7 - 5 = 1.
            const std::uint16_t s = static_cast<std::uint16_t>(c.sourceBase + c.sourceWidth * (y - 7u) - 5u + col);
            // x must keep more than 16 bits: after column 65535 (plane 3, offset FFFFh) comes
            // 65536, in plane 0 at offset 0. Wrapped to 0, it would land at C000h.
            const unsigned x = c.destX + col;
            const std::uint16_t t =
                static_cast<std::uint16_t>(c.targetBase + (c.targetWidth / 4u) * (c.destY + y) + x / 4);
            const Access* pixel = &log[1 + 3 * (y * width + col)];
            ASSERT_EQ(pixel[0].kind, Access::Kind::PortWrite8);
            EXPECT_EQ(pixel[0].value, 0x11u << (x % 4)) << y << "," << col;
            ASSERT_EQ(pixel[1].kind, Access::Kind::MemoryRead);
            EXPECT_EQ(pixel[1].where, s) << y << "," << col;
            ASSERT_EQ(pixel[2].kind, Access::Kind::MemoryWrite);
            EXPECT_EQ(pixel[2].where, t) << y << "," << col;
            // Compared with the byte just read, not with a prediction, because source and target
            // share one memory and earlier writes can change later reads.
            EXPECT_EQ(pixel[2].value, pixel[1].value) << y << "," << col;
        }
    }
}

}  // namespace
