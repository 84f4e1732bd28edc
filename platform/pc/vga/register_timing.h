// The frame timing the adapter's registers program: the dot clock from
// Miscellaneous Output, the character width from the Sequencer's Clocking
// Mode, the line from Horizontal Total and Display End, and the frame from
// the CRT Controller's vertical registers with their Overflow bits.
#pragma once

#include "platform/pc/vga/frame_timing.h"
#include "platform/pc/vga/vga_adapter.h"

FrameTiming FrameTimingOf(const VgaAdapter& vga);

// Whether a monitor could follow it: the picture ends before the retrace,
// which lies within the frame. An adapter not yet programmed gives none.
bool DescribesAFrame(const FrameTiming& timing);

