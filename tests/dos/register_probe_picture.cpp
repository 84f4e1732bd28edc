// The model's picture of a register probe (see register_probes.h), as a PNG
// to compare with an emulator's screenshot.
//
//   register_probe_picture LETTER OUT.png
//   register_probe_picture --list      the probes' letters, one a line
#include <cstdio>
#include <memory>
#include <string>

#include "platform/image/png_image.h"
#include "tests/dos/register_probe_model.h"
#include "tests/dos/register_probes.h"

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
    auto picture = std::make_unique<Picture>();
    if (!ModelPictureOfProbe(argv[1][0], *picture)) {
        std::fprintf(stderr, "register_probe_picture: no probe '%s'\n", argv[1]);
        return 2;
    }
    const std::string error = WriteRgbPng(argv[2], picture->width, picture->height, picture->rgb);
    if (!error.empty()) {
        std::fprintf(stderr, "register_probe_picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
