// What the beam drew: each line as the adapter was when the beam began it,
// on both clocks, and the time a refresh's picture is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "machine_fixture.h"
#include "manual_time_source.h"

namespace {

// Mode 13h draws each picture row on two scan lines.
constexpr int FirstScanLineOf(int row) { return 2 * row; }

constexpr std::uint8_t WhiteIndex = 15;  // in the default colour table
constexpr std::size_t RowBytes = PictureWidth * 3;
// What a display memory write costs on the virtual clock.
constexpr Nanoseconds WriteCost = 250;
// A row of 320 writes: 80 us, slower than the beam's 63.6 us for two lines.
constexpr Nanoseconds RowPeriod = PictureWidth * WriteCost;

// How many pixels of a row are white; the rest must be black.
int WhitePixels(const Picture& picture, int row) {
    const std::uint8_t* at = picture.rgb.data() + row * RowBytes;
    int white = 0;
    for (int x = 0; x < PictureWidth; ++x, at += 3) {
        const bool isWhite = at[0] == 0xFF && at[1] == 0xFF && at[2] == 0xFF;
        EXPECT_TRUE(isWhite || (at[0] == 0 && at[1] == 0 && at[2] == 0)) << "row " << row << " pixel " << x;
        white += isWhite ? 1 : 0;
    }
    return white;
}

// A refresh of 400 lines, white down to line `lastWhite` and black below.
void ExpectWhiteDownTo(const RecordedFrame* frame, int lastWhite) {
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->picture.height, 400);
    for (int line = 0; line < 400; ++line) {
        EXPECT_EQ(WhitePixels(frame->picture, line), line <= lastWhite ? PictureWidth : 0) << line;
    }
}

struct ClockedMachine {
    explicit ClockedMachine(ClockKind kind) : clock(kind), machine(kind, host, time) {}

    // Moves the clock to `at`: the virtual one by running idle, the real one
    // as the host's time passing, seen at the next port read.
    void MoveTo(Nanoseconds at) {
        if (clock == ClockKind::Virtual) {
            machine.AdvanceTime(at - machine.Now());
        } else {
            time.Set(at);
            machine.ReadPort8(0x3DA);
        }
    }

    const RecordedFrame* FrameOf(std::int64_t refresh) const {
        for (const RecordedFrame& frame : host.frames) {
            if (frame.number == refresh) return &frame;
        }
        return nullptr;
    }

    ClockKind clock;
    ManualTimeSource time;
    RecordingHost host;
    Machine machine;
};

// Mode 13h, the whole picture white from refresh 1, and the beam just past
// the start of line 200 (row 100) of refresh 4.
void WhiteUntilLine200OfRefresh4(ClockedMachine& pc) {
    pc.machine.SetVideoMode(0x13);
    const FrameClock& frames = pc.machine.Frames();
    pc.MoveTo(frames.LineStart(1, 0));
    for (int offset = 0; offset < PictureWidth * PictureHeight; ++offset) {
        pc.machine.WriteDisplay(static_cast<std::uint16_t>(offset), WhiteIndex);
    }
    pc.MoveTo(frames.LineStart(4, 200) + 1);
}

struct TearCase {
    const char* name;
    ClockKind clock;
};

class BeamTear : public testing::TestWithParam<TearCase> {};

// A copy in 320-byte rows, 80 us apart, starting in the vertical blank: the
// beam, at 63.6 us a row, catches it up, and from there shows of each row
// what the copy had written when the beam began it: a slanted tear over a
// few rows, then the old picture; the rest shows in the next refresh. On the
// virtual clock each write costs its 250 ns, so the tear is exact to the
// pixel. The real clock's host writes each row at once after a port read,
// which takes up the host's time: a row shows whole or not at all.
TEST_P(BeamTear, ACopyTheBeamOvertakesTearsWhereTheBeamCaughtItUp) {
    const ClockKind clock = GetParam().clock;
    ClockedMachine pc(clock);
    pc.machine.SetVideoMode(0x13);
    const FrameClock& frames = pc.machine.Frames();
    const Nanoseconds start = frames.LineStart(1, 432);
    pc.MoveTo(start);
    for (int row = 0; row < PictureHeight; ++row) {
        if (clock == ClockKind::Real) {
            pc.time.Set(start + row * RowPeriod);
            pc.machine.ReadPort8(0x61);
        }
        for (int x = 0; x < PictureWidth; ++x) {
            pc.machine.WriteDisplay(static_cast<std::uint16_t>(row * PictureWidth + x), WhiteIndex);
        }
    }
    pc.MoveTo(frames.LineStart(4, 0));

    // Each scan line shows the writes done before the beam began it: the
    // two lines of a row differ where the copy passed between them, and the
    // picture then has all 400.
    const RecordedFrame* torn = pc.FrameOf(2);
    ASSERT_NE(torn, nullptr);
    const int linesPerRow = DisplayEndLine / torn->picture.height;
    int lastChanged = -1;
    for (int y = 0; y < torn->picture.height; ++y) {
        const int line = y * linesPerRow;
        const int row = line / 2;
        const Nanoseconds begun = frames.LineStart(2, line);
        const Nanoseconds rowStart = start + row * RowPeriod;
        const int white = WhitePixels(torn->picture, y);
        if (clock == ClockKind::Virtual) {
            // The writes done before the beam began the line.
            const Nanoseconds ahead = std::clamp<Nanoseconds>(begun - rowStart, 0, RowPeriod);
            EXPECT_EQ(white, (ahead + WriteCost - 1) / WriteCost) << "line " << line;
        } else {
            EXPECT_EQ(white, begun > rowStart ? PictureWidth : 0) << "line " << line;
        }
        if (white > 0) lastChanged = y;
    }
    ASSERT_GT(lastChanged * linesPerRow, 20);
    ASSERT_LT(lastChanged * linesPerRow, 380);
    EXPECT_EQ(torn->time, frames.LineStart(2, (lastChanged + 1) * linesPerRow));
    const RecordedFrame* whole = pc.FrameOf(3);
    ASSERT_NE(whole, nullptr);
    for (int row = 0; row < PictureHeight; ++row) EXPECT_EQ(WhitePixels(whole->picture, row), PictureWidth) << row;
}

INSTANTIATE_TEST_SUITE_P(BothClocks, BeamTear,
                         testing::Values(TearCase{"Virtual", ClockKind::Virtual}, TearCase{"Real", ClockKind::Real}),
                         [](const testing::TestParamInfo<TearCase>& param) { return param.param.name; });

// The mode set to text comes in mid-refresh: the lines the beam began before
// it show the graphics picture, the rest the text mode's black. It came
// between the two lines of row 100: that refresh's picture has all 400.
TEST(Beam, AModeSetInMidRefreshShowsTheLinesScannedBeforeIt) {
    ClockedMachine pc(ClockKind::Virtual);
    const FrameClock& frames = pc.machine.Frames();
    WhiteUntilLine200OfRefresh4(pc);
    pc.machine.SetVideoMode(0x03);
    pc.MoveTo(frames.LineStart(6, 0));

    // The copy ran ahead of the beam in refresh 2, which showed it whole.
    const RecordedFrame* whole = pc.FrameOf(2);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(WhitePixels(whole->picture, PictureHeight - 1), PictureWidth);
    EXPECT_EQ(pc.FrameOf(3), nullptr);
    ExpectWhiteDownTo(pc.FrameOf(4), 200);
    // The next refresh is the text screen, a picture of its own size, all
    // of it new.
    const RecordedFrame* text = pc.FrameOf(5);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->picture.width, 720);
    EXPECT_EQ(text->picture.height, 400);
    EXPECT_EQ(text->time, frames.LineStart(5, DisplayEndLine));
}

// A picture is complete once the beam has scanned its last changed line;
// its time says so, never earlier.
TEST(Beam, ARefreshIsTimedWhenItsLastChangedLineWasScanned) {
    struct Case {
        int row;
    };
    for (const Case c : {Case{0}, Case{10}, Case{113}, Case{PictureHeight - 1}}) {
        ClockedMachine pc(ClockKind::Virtual);
        pc.machine.SetVideoMode(0x13);
        const FrameClock& frames = pc.machine.Frames();
        pc.MoveTo(frames.LineStart(1, DisplayEndLine + 1));
        pc.machine.WriteDisplay(static_cast<std::uint16_t>(c.row * PictureWidth + 7), WhiteIndex);
        pc.MoveTo(frames.LineStart(4, 0));
        const RecordedFrame* frame = pc.FrameOf(2);
        ASSERT_NE(frame, nullptr) << c.row;
        EXPECT_EQ(frame->time, frames.LineStart(2, (2 * (c.row + 1)))) << c.row;
        EXPECT_EQ(pc.FrameOf(3), nullptr) << "nothing new in the refresh after, row " << c.row;
    }
}

// A new start address shows from the refresh after the next vertical
// retrace, as the CRTC takes it once a frame, at the retrace's start; a
// colour changed in mid-refresh shows from the beam's line, as the DAC is
// read by every pixel.
TEST(Beam, TheStartAddressIsTakenAtEachRetraceAndTheColoursAreUsedLive) {
    ClockedMachine pc(ClockKind::Virtual);
    pc.machine.SetVideoMode(0x13);
    const FrameClock& frames = pc.machine.Frames();
    pc.MoveTo(frames.LineStart(1, 0));
    // Picture rows 10 and 150 white; one row down is 80 address counts.
    for (const int row : {10, 150}) {
        for (int x = 0; x < PictureWidth; ++x) {
            pc.machine.WriteDisplay(static_cast<std::uint16_t>(row * PictureWidth + x), WhiteIndex);
        }
    }
    const auto startAddressLow = [&pc](Nanoseconds at, std::uint8_t rows) {
        pc.MoveTo(at);
        pc.machine.WritePort16(0x3D4, static_cast<std::uint16_t>((rows * 80) << 8 | 0x0D));
    };
    startAddressLow(frames.LineStart(3, 100) + 1, 1);                       // in mid-refresh
    startAddressLow(frames.LineStart(4, DisplayEndLine + 5), 2);            // below the picture, before the retrace
    startAddressLow(frames.LineStart(5, RetraceStartLine + 3), 1);          // after the retrace's start
    pc.MoveTo(frames.LineStart(7, 200) + 1);  // picture row 100 begun
    pc.machine.WritePort8(0x3C8, WhiteIndex);
    for (const std::uint8_t value : {63, 0, 0}) pc.machine.WritePort8(0x3C9, value);
    pc.MoveTo(frames.LineStart(9, 0));

    const auto colourOf = [&pc](std::int64_t refresh, int row) {
        const RecordedFrame* frame = pc.FrameOf(refresh);
        EXPECT_NE(frame, nullptr) << "refresh " << refresh;
        if (frame == nullptr) return std::array<int, 3>{-1, -1, -1};
        const std::uint8_t* at = frame->picture.rgb.data() + row * RowBytes;
        return std::array<int, 3>{at[0], at[1], at[2]};
    };
    const std::array<int, 3> white{255, 255, 255};
    const std::array<int, 3> black{0, 0, 0};
    const std::array<int, 3> red{255, 0, 0};
    EXPECT_EQ(colourOf(1, 150), white);
    EXPECT_EQ(pc.FrameOf(3), nullptr) << "the refresh with the new start address shows the old one throughout";
    EXPECT_EQ(colourOf(4, 150), black);
    EXPECT_EQ(colourOf(4, 149), white);
    EXPECT_EQ(colourOf(5, 148), white) << "taken at the retrace after the change below the picture";
    EXPECT_EQ(pc.FrameOf(6), nullptr) << "the change after the retrace's start waits a refresh more";
    EXPECT_EQ(colourOf(7, 9), white) << "above the beam's line";
    EXPECT_EQ(colourOf(7, 149), red) << "below it, and the start address from the retrace";
}

// A host that notes the machine's time at each picture it is handed.
struct TimedHost : MachineHost {
    void OnFrame(const PresentedFrame& frame) override {
        handed.push_back({frame.number, frame.time, machine->Now(), WhitePixels(frame.picture, 150) > 0});
    }
    struct Handed {
        std::int64_t number;
        Nanoseconds drawn;
        Nanoseconds at;
        bool showsRow150;
    };
    Machine* machine = nullptr;
    std::vector<Handed> handed;
};

// Waits as the program's key loop does: port 60h until its byte changes.
void ReadScanBytesUntilAKey(Machine& machine) {
    const std::uint8_t before = machine.ReadScanByte();
    while (machine.ReadScanByte() == before) {
    }
}

// While the program waits, nothing changes the picture: a refresh is handed
// on once the beam has drawn its last changed line, not at display end. A
// change that then reaches the lines below the beam hands it on again.
TEST(Beam, ARefreshIsHandedOnWhenTheBeamHasDrawnItsLastChangedLine) {
    TimedHost host;
    Machine machine(ClockKind::Virtual, host);
    host.machine = &machine;
    machine.SetVideoMode(0x13);
    const FrameClock& frames = machine.Frames();
    const auto whiteRow = [&machine](int row) {
        for (int x = 0; x < PictureWidth; ++x) {
            machine.WriteDisplay(static_cast<std::uint16_t>(row * PictureWidth + x), WhiteIndex);
        }
    };
    // Draws `row` white, then waits for a key at `keyAt`: by then refresh 2
    // was handed on once more, at the time its last changed row was drawn.
    const auto drawAndWait = [&](int row, Nanoseconds keyAt, bool down, int lastChangedRow) {
        const std::size_t before = host.handed.size();
        whiteRow(row);
        machine.ScheduleKey(keyAt, PcKey::Space, down);
        ReadScanBytesUntilAKey(machine);
        ASSERT_EQ(host.handed.size(), before + 1) << "row " << row;
        const TimedHost::Handed& handed = host.handed.back();
        EXPECT_EQ(handed.number, 2) << "row " << row;
        EXPECT_EQ(handed.drawn, frames.LineStart(2, FirstScanLineOf(lastChangedRow + 1))) << "row " << row;
        EXPECT_EQ(handed.at, handed.drawn) << "row " << row;
        EXPECT_EQ(handed.showsRow150, row == 150) << "row " << row;
    };
    machine.AdvanceTime(frames.LineStart(1, DisplayEndLine + 1) - machine.Now());
    host.handed.clear();
    drawAndWait(50, frames.LineStart(2, 200), true, 50);
    // The key came in at line 200 or so; row 150 is drawn on line 300.
    ASSERT_LT(machine.Now(), frames.LineStart(2, FirstScanLineOf(150)));
    drawAndWait(150, frames.LineStart(3, 200), false, 150);
}

}  // namespace

// An idle text screen blinks in the pictures a host is handed: the cursor
// shows for 8 refreshes and hides for 8, a character with attribute bit 7
// for 16 and 16, and each change of phase is a picture of its own.
TEST(Beam, TheTextScreenBlinksInThePresentedPictures) {
    ClockedMachine pc(ClockKind::Virtual);
    pc.machine.SetVideoMode(0x03);
    SetPlaneByte(pc.machine.Vga(), 0, 2 * 160, 'B');
    SetPlaneByte(pc.machine.Vga(), 1, 2 * 160, 0x87);
    const FrameClock& frames = pc.machine.Frames();
    pc.MoveTo(frames.LineStart(66, 0));
    std::vector<std::int64_t> numbers;
    for (const RecordedFrame& frame : pc.host.frames) {
        if (frame.number > 1) numbers.push_back(frame.number);
    }
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{8, 16, 24, 32, 40, 48, 56, 64}));
    const auto hash = [&](std::int64_t refresh) { return pc.FrameOf(refresh)->hash; };
    // Cursor and character shown, the cursor hidden, the character hidden,
    // both hidden; then round again.
    ASSERT_NE(pc.FrameOf(0), nullptr);
    EXPECT_NE(hash(0), hash(8));
    EXPECT_NE(hash(8), hash(16));
    EXPECT_NE(hash(16), hash(24));
    EXPECT_NE(hash(0), hash(24));
    EXPECT_EQ(hash(32), hash(0));
    EXPECT_EQ(hash(40), hash(8));
}

// A colour changed while the beam draws line 200, the first of row 100: the
// refresh shows the old colour down to line 200 and the new one from line
// 201, in a picture of all 400 lines; the next refresh, all new, is 320 x 200
// again.
TEST(Beam, APaletteChangeBetweenARowsTwoLinesShowsAll400) {
    ClockedMachine pc(ClockKind::Virtual);
    const FrameClock& frames = pc.machine.Frames();
    WhiteUntilLine200OfRefresh4(pc);
    pc.machine.WritePort8(0x3C8, WhiteIndex);
    for (int component = 0; component < 3; ++component) pc.machine.WritePort8(0x3C9, 0);
    pc.MoveTo(frames.LineStart(6, 0));

    ExpectWhiteDownTo(pc.FrameOf(4), 200);
    const RecordedFrame* black = pc.FrameOf(5);
    ASSERT_NE(black, nullptr);
    ASSERT_EQ(black->picture.height, 200);
    for (int row = 0; row < 200; ++row) EXPECT_EQ(WhitePixels(black->picture, row), 0) << row;
}
