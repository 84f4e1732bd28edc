#include "display/unchained_mode.h"

#include "display/hardware.h"
#include "display/vga_registers.h"

namespace {

constexpr std::uint16_t IndexAndValue(std::uint8_t index, std::uint8_t value) {
    return static_cast<std::uint16_t>(value << 8 | index);
}

// 32,000 words: four 16,000-byte pages in every plane.
constexpr std::uint16_t ClearedWords = 0x7D00;

}  // namespace

void InitUnchainedMode() {
    SetVideoMode(VideoModeGraphics320x200);
    // Chain-4 off, odd/even off, extended memory on.
    WritePort16(SequencerIndexPort, IndexAndValue(SequencerMemoryMode, 0x06));
    WritePort16(SequencerIndexPort, IndexAndValue(SequencerMapMask, 0x0F));
    // Doubleword addressing off, then byte addressing on: the row stride
    // becomes Offset (28h) * 2 = 80 bytes.
    WritePort16(CrtcIndexPort, IndexAndValue(CrtcUnderlineLocation, 0x00));
    WritePort16(CrtcIndexPort, IndexAndValue(CrtcModeControl, 0xE3));
    std::uint16_t offset = 0;
    for (std::uint16_t word = 0; word < ClearedWords; ++word) {
        WriteAreaWord(DisplayMemory, offset, 0);
        offset = static_cast<std::uint16_t>(offset + 2);
    }
}
