// Where the DOS process's standard output goes: to the host's descriptor, or
// through the BIOS's teletype output to the text screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "machine_fixture.h"
#include "platform/pc/vga/text_font.h"
#include "presentation/banner.h"
#include "presentation/lifecycle.h"

namespace {

// Runs the whole program on a virtual-clock machine to its exit, then looks for the banner in the
// two places it could have gone: a temporary file and the text screen. The run happens in a
// constructor, so a test gets a machine that has already finished and reads what it left behind.
constexpr Nanoseconds Ms = 1'000'000;

// Characters lie in plane 0 at even addresses, two addresses to a cell: row 1 starts at 2 * 80 =
// 160. Attributes are not compared.
std::string TextRow(const VgaAdapter& vga, int row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
        text += static_cast<char>(PlaneByte(vga, 0, static_cast<std::uint16_t>(2 * (row * 80 + column))));
    }
    return text;
}

// The program run to its exit on Esc, its standard output in a file.
struct ExitRun {
    RecordingHost host;
    Machine machine{ClockKind::Virtual, host};
    std::FILE* output = std::tmpfile();
    RunOutcome outcome{};

    explicit ExitRun(bool console) {
        machine.SetStandardOutput(::fileno(output));
        if (console) {
            machine.SendStandardOutputToConsole();
        }
        // The key and the limit must be set before Run, which returns only once the run is over.
        // If Esc did not end the program, the limit would, at 5 virtual seconds.
        machine.ScheduleKey(500 * Ms, PcKey::Esc, true);
        machine.SetTimeLimit(5'000 * Ms);
        outcome = machine.Run(PortraitMain);
    }
    ~ExitRun() { std::fclose(output); }
    ExitRun(const ExitRun&) = delete;
    ExitRun& operator=(const ExitRun&) = delete;

    std::string Written() const {
        std::string text(4096, '\0');
        // Reading from offset 0 with pread does not depend on the file position the writes left
        // behind.
        text.resize(::pread(::fileno(output), text.data(), text.size(), 0));
        return text;
    }
    unsigned CursorLocation() {
        // The location counts cells, not bytes: 80 is row 1, column 0.
        return machine.Vga().crtc.cursorLocationHigh << 8 | machine.Vga().crtc.cursorLocationLow;
    }
};

TEST(ConsoleOutput, TheBannerIsOnRowZeroOfTheTextScreenAndTheCursorAtTheStartOfRowOne) {
    ExitRun run(true);
    ASSERT_EQ(run.outcome.ending, RunOutcome::Ending::Exited);
    EXPECT_EQ(run.outcome.status, 0);
    EXPECT_EQ(run.Written(), "");
    const std::string banner = BannerText;
    // The banner must fit in 80 characters, or this unsigned count wraps round.
    EXPECT_EQ(TextRow(run.machine.Vga(), 0), banner + std::string(80 - banner.size(), ' '));
    EXPECT_EQ(TextRow(run.machine.Vga(), 1), std::string(80, ' '));
    EXPECT_EQ(run.CursorLocation(), 80u);
    // And scan-out draws it: the first letter's dots in light grey.
    Picture picture;
    ScanOut(run.machine.Vga(), 8, picture);
    for (int line = 0; line < 16; ++line) {
        for (int dot = 0; dot < 8; ++dot) {
            // Bit 7 of a font byte is the leftmost dot. The unsigned char cast keeps codes above
            // 7Fh from becoming negative indexes.
            const bool lit = (TextFont[static_cast<unsigned char>(banner[0])][line] >> (7 - dot) & 1) != 0;
            ASSERT_EQ(picture.rgb[3 * (line * picture.width + dot)], lit ? 170 : 0) << line << "," << dot;
        }
    }
}

TEST(ConsoleOutput, WithStandardOutputOnTheHostTheTextScreenStaysBlank) {
    ExitRun run(false);
    ASSERT_EQ(run.outcome.ending, RunOutcome::Ending::Exited);
    const std::string written = run.Written();
    EXPECT_EQ(written.substr(0, written.find('\r')), BannerText);
    EXPECT_EQ(written.substr(written.find('\r')), "\r\n");
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(TextRow(run.machine.Vga(), row), std::string(80, ' ')) << row;
    }
    EXPECT_EQ(run.CursorLocation(), 0u);
}

}  // namespace
