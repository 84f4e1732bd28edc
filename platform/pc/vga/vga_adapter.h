// The VGA adapter: its register units and four 64 KB planes, reached through
// ports and the A000h memory window. Timing (Input Status #1) lives with the
// machine, which owns the clock.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/pc/vga/attribute_controller.h"
#include "platform/pc/vga/crt_controller.h"
#include "platform/pc/vga/dac.h"
#include "platform/pc/vga/graphics_controller.h"
#include "platform/pc/vga/plane_lanes.h"
#include "platform/pc/vga/sequencer.h"

inline constexpr std::uint32_t PlaneBytes = 65536;

struct VgaAdapter {
    Sequencer sequencer;
    CrtController crtc;
    GraphicsController graphics;
    Dac dac;
    AttributeController attribute;
    std::uint8_t miscOutput = 0x67;
    // The four planes' bytes at the offset of the last CPU read.
    std::uint32_t latches = 0;
    // The four planes side by side: byte p of cells[o] is plane p's byte at
    // offset o, as the adapter fetches all four planes at once.
    std::uint32_t cells[PlaneBytes] = {};
};

inline std::uint8_t PlaneByte(const VgaAdapter& vga, unsigned plane, std::uint16_t offset) {
    return static_cast<std::uint8_t>(vga.cells[offset] >> (8 * plane));
}

inline void SetPlaneByte(VgaAdapter& vga, unsigned plane, std::uint16_t offset, std::uint8_t value) {
    const std::uint32_t lane = 0xFFu << (8 * plane);
    vga.cells[offset] = (vga.cells[offset] & ~lane) | (std::uint32_t{value} << (8 * plane));
}

namespace vga_detail {

inline constexpr std::uint16_t SequencerDataPort = 0x3C5;
inline constexpr std::uint8_t SequencerClockingModeIndex = 0x01;

bool WriteOtherVgaPort8(VgaAdapter& vga, std::uint16_t port, std::uint8_t value);

}  // namespace vga_detail

// Port writes the adapter decodes; other ports are ignored. Returns whether
// the write may have changed the picture.
inline bool WriteVgaPort8(VgaAdapter& vga, std::uint16_t port, std::uint8_t value) {
    // The Sequencer's data port inline: a planar copy writes it every pixel.
    // Of its registers only Clocking Mode (screen off) changes the picture.
    if (port == vga_detail::SequencerDataPort) {
        WriteSequencerData(vga.sequencer, value);
        return (vga.sequencer.index & 0x07u) == vga_detail::SequencerClockingModeIndex;
    }
    return vga_detail::WriteOtherVgaPort8(vga, port, value);
}
// A 16-bit OUT to an index port writes the index (low byte) then the data
// (high byte) to the port after it, as the ISA bus splits it.
bool WriteVgaPort16(VgaAdapter& vga, std::uint16_t port, std::uint16_t value);
// Port reads the adapter answers, or nothing for a port it does not decode.
// Reading the DAC's data port moves it on. Input Status #1 is the machine's.
std::optional<std::uint8_t> ReadVgaPort8(VgaAdapter& vga, std::uint16_t port);

// CPU access to the A000h window, through chain-4, odd/even or planar
// addressing as the Sequencer's Memory Mode selects, and the Graphics
// Controller's data path. A read loads the latches. The write is inline: a
// planar copy stores through it once a pixel.
std::uint8_t ReadDisplayByte(VgaAdapter& vga, std::uint16_t offset);

namespace vga_detail {

inline void StoreInPlanes(VgaAdapter& vga, unsigned planes, unsigned offset, std::uint8_t value) {
    const std::uint32_t lanes = LaneMasks[planes & 0x0Fu];
    const std::uint32_t data = vga.graphics.writesPassThrough ? InEveryLane(value)
                                                               : WriteModeData(vga.graphics, value, vga.latches);
    vga.cells[offset] = (vga.cells[offset] & ~lanes) | (data & lanes);
}

}  // namespace vga_detail

inline void WriteDisplayByte(VgaAdapter& vga, std::uint16_t offset, std::uint8_t value) {
    if (vga.sequencer.planarAddressing && vga.graphics.writesPassThrough) [[likely]] {
        // A planar copy's store, as a mode set leaves the data path: the
        // byte unchanged into the Map Mask's planes at the same offset.
        const std::uint32_t lanes = vga.sequencer.mapLanes;
        vga.cells[offset] = (vga.cells[offset] & ~lanes) | (InEveryLane(value) & lanes);
        return;
    }
    const unsigned enabled = EnabledPlanes(vga.sequencer);
    if (Chain4(vga.sequencer)) {
        // Address bits 0-1 pick the plane; the byte goes to the plane offset
        // with those bits cleared.
        vga_detail::StoreInPlanes(vga, enabled & (1u << (offset & 3u)), offset & ~3u, value);
    } else if (OddEven(vga.sequencer)) {
        // Even addresses reach planes 0 and 2, odd ones planes 1 and 3.
        vga_detail::StoreInPlanes(vga, enabled & ((offset & 1u) != 0 ? 0x0Au : 0x05u), offset & ~1u, value);
    } else {
        vga_detail::StoreInPlanes(vga, enabled, offset, value);
    }
}



