// The VGA adapter: its register units and four 64 KB planes, reached through
// ports and the A000h memory window. Timing (Input Status #1) lives with the
// machine, which owns the clock.
#pragma once

#include <cstdint>

#include "platform/pc/attribute_controller.h"
#include "platform/pc/crt_controller.h"
#include "platform/pc/dac.h"
#include "platform/pc/graphics_controller.h"
#include "platform/pc/sequencer.h"

inline constexpr std::uint32_t PlaneBytes = 65536;

struct VgaAdapter {
    Sequencer sequencer;
    CrtController crtc;
    GraphicsController graphics;
    Dac dac;
    AttributeController attribute;
    std::uint8_t miscOutput = 0x67;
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

// Port writes the adapter decodes; other ports are ignored. Returns whether
// the write may have changed the picture.
bool WriteVgaPort8(VgaAdapter& vga, std::uint16_t port, std::uint8_t value);
// A 16-bit OUT to an index port writes the index (low byte) then the data
// (high byte) to the port after it, as the ISA bus splits it.
bool WriteVgaPort16(VgaAdapter& vga, std::uint16_t port, std::uint16_t value);

// CPU access to the A000h window, through chain-4, odd/even or planar
// addressing as the Sequencer's Memory Mode selects. The write is inline: a
// planar copy stores through it once a pixel.
std::uint8_t ReadDisplayByte(const VgaAdapter& vga, std::uint16_t offset);

namespace vga_detail {

// A 4-bit plane set widened to byte lanes: bit p becomes byte p.
constexpr std::uint32_t LaneMask(unsigned planes) {
    std::uint32_t mask = 0;
    for (unsigned plane = 0; plane < 4; ++plane) {
        if ((planes >> plane & 1u) != 0) mask |= 0xFFu << (8 * plane);
    }
    return mask;
}

constexpr std::uint32_t LaneMasks[16] = {
    LaneMask(0),  LaneMask(1),  LaneMask(2),  LaneMask(3),  LaneMask(4),  LaneMask(5),
    LaneMask(6),  LaneMask(7),  LaneMask(8),  LaneMask(9),  LaneMask(10), LaneMask(11),
    LaneMask(12), LaneMask(13), LaneMask(14), LaneMask(15),
};

inline void StoreInPlanes(VgaAdapter& vga, unsigned planes, unsigned offset, std::uint8_t value) {
    const std::uint32_t lanes = LaneMasks[planes & 0x0Fu];
    vga.cells[offset] = (vga.cells[offset] & ~lanes) | (value * 0x01010101u & lanes);
}

}  // namespace vga_detail

inline void WriteDisplayByte(VgaAdapter& vga, std::uint16_t offset, std::uint8_t value) {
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


