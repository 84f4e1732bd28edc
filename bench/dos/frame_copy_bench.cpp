// FRAMEBEN.EXE: how long one animation frame copy takes on the PC (or
// emulator) it runs on, against the time between two vertical retraces.
// Both are timed by the BIOS tick count, one tick per 65,536 counts of the
// 1.193182 MHz timer (54,925 us): each is repeated for 91 ticks (5 s), so
// the one repetition cut off at the end is well under 1 % of the count.
// Writes one line to standard output.
#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"
#include "display/hardware.h"
#include "display/planar_rect.h"
#include "display/retrace.h"
#include "display/unchained_mode.h"
#include "display/vga_registers.h"
#include "platform/dos/program_entry.h"
#include "platform/dos/text_line.h"

namespace {

// The BIOS data area's tick count at 0040:006Ch, advanced by the timer
// interrupt. Its low word is enough for spans under an hour.
constexpr StorageArea BiosData{0x0040};
constexpr std::uint16_t TickCountOffset = 0x6C;
constexpr std::uint32_t MicrosecondsPerTick = 54925;

constexpr std::uint16_t SpanTicks = 91;
// Where the animation draws its frames.
constexpr std::uint16_t FrameX = 88;
constexpr std::uint16_t FrameY = 113;

std::uint16_t ReadTicks() {
    // The timer interrupt may change the count between the two byte reads;
    // a value read the same twice in a row is whole.
    for (;;) {
        const auto first = static_cast<std::uint16_t>(
            ReadAreaByte(BiosData, TickCountOffset) |
            ReadAreaByte(BiosData, TickCountOffset + 1) << 8);
        const auto second = static_cast<std::uint16_t>(
            ReadAreaByte(BiosData, TickCountOffset) |
            ReadAreaByte(BiosData, TickCountOffset + 1) << 8);
        if (first == second) {
            return first;
        }
    }
}

// Starts on a tick's edge, so the span is whole ticks.
std::uint16_t NextTick() {
    const std::uint16_t now = ReadTicks();
    std::uint16_t next = now;
    while (next == now) {
        next = ReadTicks();
    }
    return next;
}

// How many times `step` runs in SpanTicks, starting on a tick's edge.
template <typename Step>
std::uint16_t CountWithinSpan(Step step) {
    const std::uint16_t start = NextTick();
    std::uint16_t count = 0;
    while (static_cast<std::uint16_t>(ReadTicks() - start) < SpanTicks) {
        step();
        ++count;
    }
    return count;
}

void CopyFrame() {
    PutPlanarRect(Frame1Region.left, Frame1Region.top, Frame1Region.right, Frame1Region.bottom,
                  FrameX, FrameY, 0, 0, SheetWidth, SheetWidth, AreaOf(SheetA), DisplayMemory);
}

std::uint32_t MicrosecondsEach(std::uint16_t count) {
    return SpanTicks * MicrosecondsPerTick / count;
}

}  // namespace

void ProgramEntry() {
    InitUnchainedMode();

    const std::uint16_t copies = CountWithinSpan(CopyFrame);
    const std::uint16_t retraces = CountWithinSpan(WaitRetrace);

    SetVideoMode(VideoModeText80x25);
    TextLine line;
    line.Add("frame copy (112 x 69): ");
    line.AddDecimal(MicrosecondsEach(copies));
    line.Add(" us; refresh: ");
    line.AddDecimal(MicrosecondsEach(retraces));
    line.Add(" us; in ");
    line.AddDecimal(SpanTicks);
    line.Add(" ticks each: ");
    line.AddDecimal(copies);
    line.Add(" copies, ");
    line.AddDecimal(retraces);
    line.Add(" retraces\r\n");
    WriteStandardOutput(line.text, line.length);
    EndProcess(0);
}
