#include "tests/dos/register_probe_model.h"

#include "platform/pc/machine.h"
#include "tests/dos/register_probes.h"

bool ModelPictureOfProbe(char letter, Picture& picture) {
    MachineHost quiet;
    Machine machine(ClockKind::Virtual, quiet);
    machine.SendStandardOutputToConsole();
    {
        const Machine::Binding binding(machine);
        if (!DrawRegisterProbe(letter)) {
            return false;
        }
    }
    ScanOut(machine.Vga(), 0, picture);
    return true;
}
