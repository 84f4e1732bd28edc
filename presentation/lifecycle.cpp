#include "presentation/lifecycle.h"

#include "display/hardware.h"
#include "display/palette.h"
#include "display/unchained_mode.h"
#include "display/vga_registers.h"
#include "presentation/banner.h"
#include "presentation/scan_bytes.h"
#include "presentation/storyboard.h"

namespace {

// BannerText and CR LF, written with one call so that a break stops all of it.
struct BannerLine {
    char bytes[sizeof BannerText + 1];
};

constexpr BannerLine MakeBannerLine() {
    BannerLine line{};
    unsigned i = 0;
    for (; BannerText[i] != '\0'; ++i) {
        line.bytes[i] = BannerText[i];
    }
    line.bytes[i] = '\r';
    line.bytes[i + 1] = '\n';
    return line;
}

constexpr BannerLine ClosingLine = MakeBannerLine();

// Each comparison on a fresh read of the port.
bool ExitKeySeen() {
    if (ReadScanByte() == ScanEscape) {
        return true;
    }
    if (ReadScanByte() == ScanEnter) {
        return true;
    }
    return ReadScanByte() == ScanScrollLockRelease;
}

void PollUntilExitKey() {
    for (;;) {
        if (ReadScanByte() == ScanSpace) {
            PlayKeyHoldAnimation();
        }
        if (ExitKeySeen()) {
            return;
        }
    }
}

}  // namespace

void PortraitMain() {
    InitUnchainedMode();
    // Plane 0 was just cleared, so this blacks out every colour while the
    // picture is drawn.
    LoadPalette(DisplayMemory, 0);
    ShowOpeningPicture();

    PollUntilExitKey();

    SetVideoMode(VideoModeText80x25);
    WriteStandardOutput(ClosingLine.bytes, sizeof ClosingLine.bytes);
    EndProcess(0);
}
