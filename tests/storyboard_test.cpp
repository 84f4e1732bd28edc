// The opening picture and the key-hold animation end to end on the virtual
// clock, against pictures composed here from the sheets and the palette.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>

#include "artwork/scene_palette.h"
#include "artwork/sheet_layout.h"
#include "artwork/sheets.h"
#include "machine_fixture.h"
#include "presentation/lifecycle.h"

namespace {

constexpr Nanoseconds Ms = 1'000'000;

// Screen as palette indices, 320 x 200.
struct Screen {
    std::uint8_t index[PictureHeight][PictureWidth] = {};

    void Paste(const std::uint8_t (&sheet)[65536], const Region& region, int atX, int atY) {
        for (int y = region.top; y < region.bottom; ++y) {
            for (int x = region.left; x < region.right; ++x) {
                const int sx = atX + x - region.left, sy = atY + y - region.top;
                if (sy < PictureHeight) {  // rows past 199 go to hidden memory
                    index[sy][sx] = sheet[y * SheetWidth + x];
                }
            }
        }
    }

    std::vector<std::uint8_t> Rgb() const {
        std::vector<std::uint8_t> rgb;
        for (const auto& row : index) {
            for (std::uint8_t i : row) {
                for (int c = 0; c < 3; ++c) {
                    const std::uint8_t v = ScenePalette[3 * i + c];
                    rgb.push_back(static_cast<std::uint8_t>(v << 2 | v >> 4));
                }
            }
        }
        return rgb;
    }
};

Screen Opening() {
    Screen screen;
    screen.Paste(SheetA, SceneRegion, 65, 0);
    screen.Paste(SheetA, CaptionRegion, 115, 182);
    return screen;
}

Screen WithFrame(Screen screen, const std::uint8_t (&sheet)[65536], const Region& frame) {
    screen.Paste(sheet, frame, 88, 113);
    return screen;
}

struct Expected {
    Screen opening = Opening();
    Screen frame1 = WithFrame(opening, SheetA, Frame1Region);
    Screen frame2 = WithFrame(frame1, SheetA, Frame2Region);
    Screen frame3 = WithFrame(frame2, SheetB, Frame3Region);
    Screen back2 = WithFrame(frame3, SheetA, Frame2Region);
    Screen back1 = WithFrame(back2, SheetA, Frame1Region);
    Screen restored = [this] {
        Screen s = back1;
        s.Paste(SheetA, SceneLowerRegion, 65, 120);
        return s;
    }();
};

const Expected& Pictures() {
    static const Expected expected;
    return expected;
}

struct ScriptedRun {
    RecordingHost host;
    Machine machine{ClockKind::Virtual, host};
    RunOutcome outcome{};
    std::map<std::int64_t, std::size_t> byRefresh;  // refresh -> frame index

    explicit ScriptedRun(const std::vector<std::tuple<Nanoseconds, PcKey, bool>>& keys) {
        for (const auto& [time, key, down] : keys) {
            machine.ScheduleKey(time, key, down);
        }
        const int devNull = ::open("/dev/null", O_WRONLY);
        machine.SetStandardOutput(devNull);
        machine.SetTimeLimit(10'000 * Ms);
        outcome = machine.Run(PortraitMain);
        ::close(devNull);
        for (std::size_t i = 0; i < host.frames.size(); ++i) {
            byRefresh[host.frames[i].number] = i;
        }
    }

    // What the monitor showed at refresh `n`: the last picture presented by then.
    std::vector<std::uint8_t> Shown(std::int64_t n) const {
        auto it = byRefresh.upper_bound(n);
        if (it == byRefresh.begin()) {
            return std::vector<std::uint8_t>(PictureWidth * PictureHeight * 3, 0);
        }
        const Picture& picture = host.frames[std::prev(it)->second].picture;
        return {std::begin(picture.rgb), std::end(picture.rgb)};
    }
};

// The refresh whose display end first shows a copy made after the retrace
// that follows `time`.
std::int64_t FirstRefreshAfterRetrace(Nanoseconds time) {
    const BeamPosition beam = BeamAt(time);
    return (beam.line < RetraceStartLine ? beam.frame : beam.frame + 1) + 1;
}

// The text screen as the mode set leaves it, blinking as at `refresh`.
std::vector<std::uint8_t> BlankTextScreen(std::int64_t refresh) {
    auto vga = std::make_unique<VgaAdapter>();
    BiosVideoState bios;
    BiosSetVideoMode(*vga, bios, 0x03);
    Picture picture;
    ScanOut(*vga, refresh, picture);
    return picture.rgb;
}

bool RowEquals(const Picture& picture, const std::vector<std::uint8_t>& rgb, int row) {
    constexpr std::size_t RowBytes = PictureWidth * 3;
    return std::memcmp(picture.rgb.data() + row * RowBytes, rgb.data() + row * RowBytes, RowBytes) == 0;
}

bool RowIsBlack(const Picture& picture, int row) {
    return RowEquals(picture, std::vector<std::uint8_t>(PictureWidth * PictureHeight * 3, 0), row);
}

// A picture of 400 scan lines as the 200 rows of its first lines; a
// 200-row picture as it is.
Picture FirstLinesOfRows(const Picture& picture) {
    if (picture.height == PictureHeight) return picture;
    Picture rows;
    constexpr std::size_t RowBytes = PictureWidth * 3;
    for (int row = 0; row < PictureHeight; ++row) {
        std::memcpy(rows.rgb.data() + row * RowBytes, picture.rgb.data() + 2 * row * RowBytes, RowBytes);
    }
    return rows;
}

void ExpectShown(const ScriptedRun& run, std::int64_t refresh, const Screen& screen, const char* what) {
    EXPECT_TRUE(run.Shown(refresh) == screen.Rgb()) << what << " at refresh " << refresh;
}

TEST(Storyboard, TheOpeningPictureAppearsWholeWithNothingPartialBeforeIt) {
    ScriptedRun run({{500 * Ms, PcKey::Esc, true}});
    ASSERT_EQ(run.outcome.ending, RunOutcome::Ending::Exited);
    const std::vector<std::uint8_t> opening = Pictures().opening.Rgb();
    // Drawn under the black palette, it shows all at once: before the exit
    // every picture is black or the whole opening picture, but for the one
    // refresh the beam scanned while the palette arrived: black above, the
    // opening below, and between them the few rows of its 768 writes.
    constexpr int PaletteLoadRows = 10;
    std::int64_t firstShown = -1;
    for (const RecordedFrame& frame : run.host.frames) {
        if (frame.time >= 500 * Ms) break;
        // The palette may arrive between the two lines of a row.
        const Picture rows = FirstLinesOfRows(frame.picture);
        int black = 0;
        while (black < PictureHeight && RowIsBlack(rows, black)) ++black;
        int opened = PictureHeight;
        while (opened > 0 && RowEquals(rows, opening, opened - 1)) --opened;
        if (black == PictureHeight || opened == 0) {
            if (opened == 0 && firstShown < 0) firstShown = frame.number;
            continue;
        }
        EXPECT_LE(opened - black, PaletteLoadRows) << "refresh " << frame.number;
        EXPECT_LT(frame.number + 1, run.host.frames.back().number) << "refresh " << frame.number;
    }
    // Drawing it at a period PC's speed takes a few refreshes.
    EXPECT_GE(firstShown, 0);
    EXPECT_LE(firstShown, 6);
}

TEST(Storyboard, HoldingSpacePlaysForwardOnePerRefreshHoldsAndRunsBack) {
    const Nanoseconds press = 500 * Ms, release = 1500 * Ms;
    ScriptedRun run({{press, PcKey::Space, true}, {release, PcKey::Space, false}, {2000 * Ms, PcKey::Esc, true}});
    ASSERT_EQ(run.outcome.ending, RunOutcome::Ending::Exited);
    const Expected& e = Pictures();
    const std::int64_t forward = FirstRefreshAfterRetrace(press);
    ExpectShown(run, forward - 1, e.opening, "opening");
    ExpectShown(run, forward, e.frame1, "frame 1");
    ExpectShown(run, forward + 1, e.frame2, "frame 2");
    ExpectShown(run, forward + 2, e.frame3, "frame 3");
    const std::int64_t back = FirstRefreshAfterRetrace(release);
    // Frame 3 stays while Space is held, through the typematic repeats.
    for (std::int64_t n = forward + 2; n < back; n += 7) {
        ExpectShown(run, n, e.frame3, "held frame 3");
    }
    ExpectShown(run, back - 1, e.frame3, "held frame 3");
    ExpectShown(run, back, e.back2, "frame 2 back");
    ExpectShown(run, back + 1, e.back1, "frame 1 back");
    ExpectShown(run, back + 2, e.restored, "restored scene");
    ExpectShown(run, back + 30, e.restored, "restored scene, later");
}

TEST(Storyboard, AQuickTapStillPlaysAllSixCopiesAndSpaceAgainReplays) {
    const Nanoseconds tap = 500 * Ms, again = 1000 * Ms;
    ScriptedRun run({{tap, PcKey::Space, true},
                     {tap + 5 * Ms, PcKey::Space, false},
                     {again, PcKey::Space, true},
                     {again + 5 * Ms, PcKey::Space, false},
                     {1500 * Ms, PcKey::Esc, true}});
    const Expected& e = Pictures();
    for (Nanoseconds start : {tap, again}) {
        const std::int64_t n = FirstRefreshAfterRetrace(start);
        ExpectShown(run, n, e.frame1, "frame 1");
        ExpectShown(run, n + 1, e.frame2, "frame 2");
        ExpectShown(run, n + 2, e.frame3, "frame 3");
        ExpectShown(run, n + 3, e.back2, "frame 2 back");
        ExpectShown(run, n + 4, e.back1, "frame 1 back");
        ExpectShown(run, n + 5, e.restored, "restored");
    }
}

TEST(Storyboard, AnExitKeyWhileSpaceIsHeldRunsTheAnimationBackThenEnds) {
    const Nanoseconds press = 500 * Ms, escape = 900 * Ms;
    ScriptedRun run({{press, PcKey::Space, true}, {escape, PcKey::Esc, true}});
    ASSERT_EQ(run.outcome.ending, RunOutcome::Ending::Exited);
    EXPECT_EQ(run.outcome.status, 0);
    const std::int64_t back = FirstRefreshAfterRetrace(escape);
    const Expected& e = Pictures();
    ExpectShown(run, back - 1, e.frame3, "frame 3");
    ExpectShown(run, back, e.back2, "frame 2 back");
    ExpectShown(run, back + 1, e.back1, "frame 1 back");
    // The scene is restored and the program ends at once: the copy runs
    // ahead of the beam, which draws the restored band, and text mode comes
    // in the same refresh, lower down: the rows below it are black.
    const std::vector<std::uint8_t> restored = e.restored.Rgb(), back1 = e.back1.Rgb();
    const Picture& last = run.host.frames[run.byRefresh.at(back + 2)].picture;
    int drawn = 0;
    while (drawn < PictureHeight && RowEquals(last, restored, drawn)) ++drawn;
    for (int row = drawn; row < PictureHeight; ++row) {
        EXPECT_TRUE(RowIsBlack(last, row)) << "row " << row << " below the mode set";
        EXPECT_EQ(std::memcmp(restored.data() + row * PictureWidth * 3, back1.data() + row * PictureWidth * 3,
                              PictureWidth * 3),
                  0)
            << "row " << row << " of the restored band the beam did not draw";
    }
    EXPECT_TRUE(run.Shown(back + 3) == BlankTextScreen(back + 3)) << "text mode at refresh " << back + 3;
}

TEST(Storyboard, AfterTheAnimationTheScreenEqualsTheOpeningPicture) {
    // Frame 1's top seven rows are the scene's own, so nothing of the
    // animation is left behind.
    EXPECT_TRUE(Pictures().restored.Rgb() == Pictures().opening.Rgb());
}

}  // namespace
