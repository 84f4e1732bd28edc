/*
 * Routes CPU port writes to the adapter's register units and reads display memory through
 * whichever addressing the Sequencer selects. An index port only stores a number in its unit; the
 * data port after it acts on that number, so the index has to be written first.
 */
#include "platform/pc/vga_adapter.h"

namespace {

constexpr std::uint16_t MiscOutputWritePort = 0x3C2;
constexpr std::uint16_t SequencerIndex = 0x3C4;
constexpr std::uint16_t SequencerData = 0x3C5;
constexpr std::uint16_t DacWriteIndex = 0x3C8;
constexpr std::uint16_t DacData = 0x3C9;
constexpr std::uint16_t GraphicsIndex = 0x3CE;
constexpr std::uint16_t GraphicsData = 0x3CF;
constexpr std::uint16_t CrtcIndex = 0x3D4;
constexpr std::uint16_t CrtcData = 0x3D5;

}  // namespace

bool WriteVgaPort8(VgaAdapter& vga, std::uint16_t port, std::uint8_t value) {
    // The Sequencer's data port first: a planar copy writes it every pixel.
    if (port == SequencerData) {
        WriteSequencerData(vga.sequencer, value);
        return false;
    }
    switch (port) {
        case MiscOutputWritePort: vga.miscOutput = value; return false;
        case SequencerIndex: vga.sequencer.index = value; return false;
        case DacWriteIndex: WriteDacIndex(vga.dac, value); return false;
        case DacData: WriteDacData(vga.dac, value); return true;
        case GraphicsIndex: vga.graphics.index = value; return false;
        case GraphicsData: WriteGraphicsData(vga.graphics, value); return true;
        case CrtcIndex: vga.crtc.index = value; return false;
        case CrtcData: WriteCrtcData(vga.crtc, value); return true;
        default: return false;
    }
}

bool WriteVgaPort16(VgaAdapter& vga, std::uint16_t port, std::uint16_t value) {
    // The low byte goes first so that the index is in place for the data: 0F02h to port 3C4h
    // stores index 02h, then sends 0Fh to 3C5h.
    const bool first = WriteVgaPort8(vga, port, static_cast<std::uint8_t>(value & 0xFF));
    const bool second =
        WriteVgaPort8(vga, static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
    // Both writes have already run, so the short-circuit cannot skip the second one.
    return first || second;
}

std::uint8_t ReadDisplayByte(const VgaAdapter& vga, std::uint16_t offset) {
    if (Chain4(vga.sequencer)) {
        // Offset 7 reads plane 3 at plane offset 4, mirroring the chain-4 write.
        return PlaneByte(vga, offset & 3u, static_cast<std::uint16_t>(offset & ~3u));
    }
    if (OddEven(vga.sequencer)) {
        // Bit 1 of the read plane picks the pair and address bit 0 the plane within it: read plane
        // 2 at offset 5 gives plane 3, offset 4.
        return PlaneByte(vga, (ReadPlane(vga.graphics) & 2u) | (offset & 1u), static_cast<std::uint16_t>(offset & ~1u));
    }
    return PlaneByte(vga, ReadPlane(vga.graphics), offset);
}
