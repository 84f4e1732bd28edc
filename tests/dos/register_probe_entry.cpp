// REGPROBE.EXE: draws the register probe its command tail names (see
// register_probes.h) and holds it until Esc is pressed, then sets text mode
// and ends with status 0; status 1 for a letter that names no probe.
#include "display/hardware.h"
#include "display/vga_registers.h"
#include "platform/dos/program_entry.h"
#include "tests/dos/command_tail.h"
#include "tests/dos/register_probes.h"

namespace {

constexpr std::uint8_t EscMake = 0x01;

// Port 60h keeps its last byte, which may be the Esc that ended the probe
// before this one: a press counts only after something else was seen.
void AwaitEscPress() {
    while (ReadScanByte() == EscMake) {
    }
    while (ReadScanByte() != EscMake) {
    }
}

}  // namespace

void ProgramEntry() {
    const char letter = CommandLetter();
    if (!DrawRegisterProbe(letter)) {
        EndProcess(1);
    }
    if (!RegisterProbeRunsUntilEsc(letter)) {
        AwaitEscPress();
    }
    SetVideoMode(VideoModeText80x25);
    EndProcess(0);
}
