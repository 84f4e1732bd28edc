// The model's picture of a register probe (see register_probes.h), as a PNG
// to compare with an emulator's screenshot.
//
//   register_probe_picture LETTER OUT.png
//   register_probe_picture --list      the probes' letters, one a line
#include <cstdio>
#include <memory>
#include <string>

#include "platform/image/png_image.h"
#include "platform/pc/machine.h"
#include "platform/pc/vga/scan_out.h"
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

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list") {
        for (const char* letter = RegisterProbeLetters; *letter != '\0'; ++letter) {
            std::printf("%c\n", *letter);
        }
        return 0;
    }
    if (argc != 3 || argv[1][0] == '\0' || argv[1][1] != '\0') {
        std::fprintf(stderr, "usage: register_probe_picture LETTER OUT.png\n");
        return 2;
    }
    LastPicture host;
    Machine machine(ClockKind::Virtual, host);
    // As DOS does when the output is not redirected.
    machine.SendStandardOutputToConsole();
    const char letter = argv[1][0];
    const bool untilEsc = RegisterProbeRunsUntilEsc(letter);
    if (untilEsc) {
        // The probe counts an Esc only after another byte: let one come first.
        machine.ScheduleKey(EscAfter / 2, PcKey::Space, true);
        machine.ScheduleKey(EscAfter, PcKey::Esc, true);
    }
    {
        const Machine::Binding binding(machine);
        if (!DrawRegisterProbe(letter)) {
            std::fprintf(stderr, "register_probe_picture: no probe '%s'\n", argv[1]);
            return 2;
        }
    }
    // A probe that draws until Esc shows what the beam drew last; the others
    // stand still, and show what the registers give.
    auto picture = std::make_unique<Picture>();
    if (untilEsc) {
        *picture = host.picture;
    } else {
        ScanOut(machine.Vga(), 0, *picture);
    }
    const std::string error = WriteRgbPng(argv[2], picture->width, picture->height, picture->rgb);
    if (!error.empty()) {
        std::fprintf(stderr, "register_probe_picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
