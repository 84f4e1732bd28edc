#include "platform/pc/vga/register_timing.h"

namespace {

// Miscellaneous Output bits 2-3 pick the dot clock; 2 and 3 are a card's own
// (taken here as the first).
constexpr std::int64_t DotClocksKilohertz[4] = {25175, 28322, 25175, 25175};
// Clocking Mode: bit 0 makes characters 8 dots wide (else 9); bit 3 halves
// the dot clock.
constexpr std::uint8_t ClockingEightDots = 0x01;
constexpr std::uint8_t ClockingHalfDotClock = 0x08;

// A 10-bit vertical value: bits 8 and 9 come from two bits of Overflow.
int VerticalValue(std::uint8_t low, std::uint8_t overflow, int bit8, int bit9) {
    return low | (overflow >> bit8 & 1) << 8 | (overflow >> bit9 & 1) << 9;
}

}  // namespace

FrameTiming FrameTimingOf(const VgaAdapter& vga) {
    const CrtController& crtc = vga.crtc;
    const int dotsPerCharacter = (vga.sequencer.clockingMode & ClockingEightDots) != 0 ? 8 : 9;
    const int clockDivider = (vga.sequencer.clockingMode & ClockingHalfDotClock) != 0 ? 2 : 1;
    const int characterDots = dotsPerCharacter * clockDivider;
    const int retraceStart = VerticalValue(crtc.verticalRetraceStart, crtc.overflow, 2, 7);
    // The retrace ends at the first line whose low four bits match Vertical
    // Retrace End's: up to 16 lines after it began.
    int retraceLines = (crtc.verticalRetraceEnd - retraceStart) & 0x0F;
    if (retraceLines == 0) {
        retraceLines = 16;
    }
    return {
        DotClocksKilohertz[vga.miscOutput >> 2 & 3],
        (crtc.horizontalTotal + 5) * characterDots,
        (crtc.horizontalDisplayEnd + 1) * characterDots,
        VerticalValue(crtc.verticalTotal, crtc.overflow, 0, 5) + 2,
        VerticalValue(crtc.verticalDisplayEnd, crtc.overflow, 1, 6) + 1,
        retraceStart,
        retraceStart + retraceLines,
    };
}

bool DescribesAFrame(const FrameTiming& timing) {
    return timing.displayedDots <= timing.dotsPerLine && timing.displayEndLine <= timing.retraceStartLine &&
           timing.retraceEndLine <= timing.linesPerFrame;
}
