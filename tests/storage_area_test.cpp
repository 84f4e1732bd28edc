#include <gtest/gtest.h>

#include "display/hardware.h"

namespace {

// More distinct blocks than the host has areas for.
constexpr int Blocks = 65;
alignas(16) std::uint8_t blocks[Blocks][16];

void RegisterEveryBlock() {
    for (auto& block : blocks) {
        AreaOf(block);
    }
}

TEST(StorageAreaDeathTest, RunningOutOfAreasAbortsWithAMessage) {
    // The statement runs in a child process, so the areas it uses up stay free for the other test.
    EXPECT_DEATH(RegisterEveryBlock(), "all 64 storage areas are taken");
}

// A thread that calls the program's routines with no machine bound (a test
// that forgot its Binding, a thread of the host's) is told so, not left to
// whatever a null machine does.
TEST(HardwareOperationsDeathTest, WithNoMachineBoundAbortWithAMessage) {
    EXPECT_DEATH(WritePort8(0x3C8, 0), "a hardware operation with no machine bound to its thread");
    EXPECT_DEATH(ReadAreaByte(DisplayMemory, 0), "a hardware operation with no machine bound to its thread");
}

TEST(StorageArea, TheSameBlockIsTheSameAreaAndReadsBackItsBytes) {
    alignas(16) static const std::uint8_t block[32] = {7, 8, 9};
    const StorageArea first = AreaOf(block);
    EXPECT_EQ(AreaOf(block).segment, first.segment);
    EXPECT_NE(first.segment, DisplayMemory.segment);
    EXPECT_EQ(ReadAreaByte(first, 2), 9);
    EXPECT_EQ(ReadAreaByte(first, 40), 0);  // past its size
}

}  // namespace
