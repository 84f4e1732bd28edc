// PROBE.EXE: drives the start-up's interrupt handlers on a PC or emulator,
// one way per run, chosen by the first letter of the command tail:
//   PROBE V  writes vectors 00h, 23h and 24h as it found them at its start,
//            that is as the run before it left them
//   PROBE D  divides by zero: the divide-error handler ends it, status 255
//   PROBE B  raises INT 23h as DOS does on a break: status 255 at once
//   PROBE C  raises INT 24h as DOS does on a device error: writes the answer
// After D and B it writes "NOT ENDED" if the handler let it go on.
#include "display/hardware.h"
#include "platform/dos/interrupt_vectors.h"
#include "platform/dos/program_entry.h"
#include "platform/dos/text_line.h"
#include "tests/dos/command_tail.h"

namespace {

void WriteVectors() {
    TextLine line;
    for (const FarAddress& vector : SavedVectors) {
        line.AddHex16(vector.segment);
        line.Add(":");
        line.AddHex16(vector.offset);
        line.Add(" ");
    }
    line.Add("\r\n");
    WriteStandardOutput(line.text, line.length);
}

void Divide() {
    volatile std::uint16_t divisor = 0;
    volatile std::uint16_t quotient = static_cast<std::uint16_t>(1000 / divisor);
    (void)quotient;
}

void RaiseBreak() { asm volatile("int $0x23" : : : "memory"); }

// DOS calls INT 24h with AH = error flags (bit 3: Fail allowed) and expects
// the answer in AL: 0 Ignore, 1 Retry, 2 Abort, 3 Fail.
std::uint8_t RaiseCriticalError() {
    std::uint16_t answer = 0x3800;
    asm volatile("int $0x24" : "+a"(answer) : : "memory");
    return static_cast<std::uint8_t>(answer);
}

void WriteText(const char* text) {
    TextLine line;
    line.Add(text);
    WriteStandardOutput(line.text, line.length);
}

}  // namespace

void ProgramEntry() {
    switch (CommandLetter()) {
        case 'V':
            WriteVectors();
            break;
        case 'D':
            Divide();
            WriteText("NOT ENDED\r\n");
            break;
        case 'B':
            RaiseBreak();
            WriteText("NOT ENDED\r\n");
            break;
        case 'C': {
            TextLine line;
            line.Add("ANSWER ");
            line.AddDecimal(RaiseCriticalError());
            line.Add("\r\n");
            WriteStandardOutput(line.text, line.length);
            break;
        }
        default:
            WriteText("usage: PROBE V|D|B|C\r\n");
            EndProcess(1);
    }
    EndProcess(0);
}
