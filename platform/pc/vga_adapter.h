// The VGA adapter: its register units and four 64 KB planes, reached through
// ports and the A000h memory window. Timing (Input Status #1) lives with the
// machine, which owns the clock.
#pragma once

#include <cstdint>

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
// addressing as the Sequencer's Memory Mode selects.
void WriteDisplayByte(VgaAdapter& vga, std::uint16_t offset, std::uint8_t value);
std::uint8_t ReadDisplayByte(const VgaAdapter& vga, std::uint16_t offset);
