// The frame timing the adapter's registers program: the dot clock from
// Miscellaneous Output, the character width from the Sequencer's Clocking
// Mode, the line from Horizontal Total and Display End, and the frame from
// the CRT Controller's vertical registers with their Overflow bits.
#pragma once

#include "platform/pc/frame_timing.h"
#include "platform/pc/vga_adapter.h"

FrameTiming FrameTimingOf(const VgaAdapter& vga);

// Whether a write to `port`, with the indexes as they are, reaches a
// register FrameTimingOf reads.
bool WriteMayRetime(const VgaAdapter& vga, std::uint16_t port);
