#include "tests/dos/register_probe_model.h"

#include "platform/pc/machine.h"
#include "tests/dos/register_probes.h"

namespace {

// The picture the machine presented last.
struct LastPicture final : MachineHost {
    void OnFrame(const PresentedFrame& frame) override { picture = frame.picture; }
    Picture picture;
};

// Some twenty refreshes of a probe that draws until Esc.
constexpr Nanoseconds EscAfter = 300'000'000;

}  // namespace

bool ModelPictureOfProbe(char letter, Picture& picture) {
    LastPicture host;
    Machine machine(ClockKind::Virtual, host);
    // As DOS does when the output is not redirected.
    machine.SendStandardOutputToConsole();
    const bool untilEsc = RegisterProbeRunsUntilEsc(letter);
    if (untilEsc) {
        // The probe counts an Esc only after another byte: let one come first.
        machine.ScheduleKey(EscAfter / 2, PcKey::Space, true);
        machine.ScheduleKey(EscAfter, PcKey::Esc, true);
    }
    {
        const Machine::Binding binding(machine);
        if (!DrawRegisterProbe(letter)) {
            return false;
        }
    }
    // A probe that draws until Esc shows what the beam drew last; the others
    // stand still, and show what the registers give.
    if (untilEsc) {
        picture = host.picture;
    } else {
        ScanOut(machine.Vga(), 0, picture);
    }
    return true;
}
