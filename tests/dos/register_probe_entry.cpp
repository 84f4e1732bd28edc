// REGPROBE.EXE: draws the register probe its command tail names (see
// register_probes.h), creates the file DRAWN.<letter> on the current drive
// once the picture is complete, and holds it until Esc is pressed, then sets
// text mode and ends with status 0; status 1 for a letter that names no probe.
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

// INT 21h AH=3Ch creates the file (CX = 0, no attributes; DS:DX = its name,
// and SS = DS here), AH=3Eh closes the handle it gives. A failed create
// leaves no file, which the test reports.
void CreateEmptyFile(const char* name) {
    asm volatile(
        "pushal\n\t"
        "movw $0x3C00, %%ax\n\t"
        "xorw %%cx, %%cx\n\t"
        "int $0x21\n\t"
        "jc 1f\n\t"
        "movw %%ax, %%bx\n\t"
        "movw $0x3E00, %%ax\n\t"
        "int $0x21\n"
        "1:\n\t"
        "popal"
        :
        : "d"(name)
        : "memory", "cc");
}

}  // namespace

void ProgramEntry() {
    const char letter = CommandLetter();
    if (!DrawRegisterProbe(letter)) {
        EndProcess(1);
    }
    if (!RegisterProbeRunsUntilEsc(letter)) {
        // A picture that differs from the model's cannot be recognised on
        // the screen: this says it is all there.
        char drawn[] = "DRAWN.?";
        drawn[6] = letter;
        CreateEmptyFile(drawn);
        AwaitEscPress();
    }
    SetVideoMode(VideoModeText80x25);
    EndProcess(0);
}
