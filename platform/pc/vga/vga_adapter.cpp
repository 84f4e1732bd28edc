/*
 * Routes CPU port accesses to the register blocks of the Sequencer, CRT Controller, Graphics
 * Controller, Attribute Controller and DAC, and reads bytes of display memory. Word writes are
 * split into two byte writes, so index and data can arrive together. Display reads also load the
 * latches, so they change the adapter's state.
 */
#include "platform/pc/vga/vga_adapter.h"

namespace {

constexpr std::uint16_t AttributeIndexData = 0x3C0;
constexpr std::uint16_t AttributeDataRead = 0x3C1;
constexpr std::uint16_t MiscOutputWritePort = 0x3C2;
constexpr std::uint16_t SequencerIndex = 0x3C4;
constexpr std::uint16_t PelMask = 0x3C6;
constexpr std::uint16_t DacReadIndexAndState = 0x3C7;
constexpr std::uint16_t DacWriteIndex = 0x3C8;
constexpr std::uint16_t DacData = 0x3C9;
constexpr std::uint16_t MiscOutputReadPort = 0x3CC;
constexpr std::uint16_t GraphicsIndex = 0x3CE;
constexpr std::uint16_t GraphicsData = 0x3CF;
constexpr std::uint16_t CrtcIndex = 0x3D4;
constexpr std::uint16_t CrtcData = 0x3D5;

}  // namespace

// Index writes return false because they only select; 3C0h returns true for either kind, as it
// takes both index and data. Miscellaneous Output and ports without a case also return false.
bool vga_detail::WriteOtherVgaPort8(VgaAdapter& vga, std::uint16_t port, std::uint8_t value) {
    switch (port) {
        case AttributeIndexData: WriteAttributePort(vga.attribute, value); return true;
        case MiscOutputWritePort: vga.miscOutput = value; return false;
        case SequencerIndex: vga.sequencer.index = value; return false;
        case PelMask: vga.dac.pelMask = value; return true;
        case DacReadIndexAndState: WriteDacReadIndex(vga.dac, value); return false;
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
    // The low byte must go first: 0F02h to 3C4h selects index 02h, then writes 0Fh to it through
    // 3C5h. Both results are stored before the ||, which would otherwise skip the second write
    // when the first returned true.
    const bool first = WriteVgaPort8(vga, port, static_cast<std::uint8_t>(value & 0xFF));
    const bool second =
        WriteVgaPort8(vga, static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value >> 8));
    return first || second;
}

std::optional<std::uint8_t> ReadVgaPort8(VgaAdapter& vga, std::uint16_t port) {
    switch (port) {
        case AttributeIndexData: return ReadAttributeIndex(vga.attribute);
        case AttributeDataRead: return ReadAttributeData(vga.attribute);
        case SequencerIndex: return vga.sequencer.index;
        case vga_detail::SequencerDataPort: return ReadSequencerData(vga.sequencer);
        case PelMask: return vga.dac.pelMask;
        case DacReadIndexAndState: return static_cast<std::uint8_t>(vga.dac.state);
        case DacWriteIndex: return vga.dac.writeIndex;
        case DacData: return ReadDacData(vga.dac);
        case MiscOutputReadPort: return vga.miscOutput;
        case GraphicsIndex: return vga.graphics.index;
        case GraphicsData: return ReadGraphicsData(vga.graphics);
        case CrtcIndex: return vga.crtc.index;
        case CrtcData: return ReadCrtcData(vga.crtc);
        default: return std::nullopt;
    }
}

std::uint8_t ReadDisplayByte(VgaAdapter& vga, std::uint16_t offset) {
    // Chain-4 is tested first because it wins when Memory Mode has odd/even on as well. Offset 5
    // latches cell 4 and reads plane 1.
    if (Chain4(vga.sequencer)) {
        vga.latches = vga.cells[offset & ~3u];
        return ReadModeData(vga.graphics, vga.latches, offset & 3u);
    }
    if (OddEven(vga.sequencer)) {
        vga.latches = vga.cells[offset & ~1u];
        // The offset's low bit picks the plane within a pair and Read Map bit 1 picks the pair:
        // offset 5 with read plane 2 gives cell 4, plane 3.
        return ReadModeData(vga.graphics, vga.latches, (ReadPlane(vga.graphics) & 2u) | (offset & 1u));
    }
    vga.latches = vga.cells[offset];
    return ReadModeData(vga.graphics, vga.latches, ReadPlane(vga.graphics));
}
