// The frame timing the adapter's registers give, and the machine following
// it: the retrace bit, the display-disabled bit and the frame length.
#include <gtest/gtest.h>

#include "machine_fixture.h"
#include "platform/pc/vga/register_timing.h"

namespace {

constexpr std::uint16_t InputStatus1 = 0x3DA;
constexpr std::uint8_t Retrace = 0x08;
constexpr std::uint8_t DisplayDisabled = 0x01;

double RefreshHertz(const FrameTiming& timing) {
    return static_cast<double>(timing.dotClockKilohertz) * 1000.0 / timing.dotsPerLine / timing.linesPerFrame;
}

TEST(RegisterTiming, TheBiosModesGiveTheirFrames) {
    VgaAdapter vga;
    BiosVideoState bios;
    BiosSetVideoMode(vga, bios, 0x13);
    EXPECT_EQ(FrameTimingOf(vga), Mode13hTiming);
    EXPECT_NEAR(RefreshHertz(FrameTimingOf(vga)), 70.086, 0.0005);
    // Text: 9-dot characters at 28.322 MHz, the same 449 lines.
    BiosSetVideoMode(vga, bios, 0x03);
    EXPECT_EQ(FrameTimingOf(vga), (FrameTiming{28322, 900, 720, 449, 400, 412, 414}));
    EXPECT_NEAR(RefreshHertz(FrameTimingOf(vga)), 70.087, 0.0005);
}

struct RegisterCase {
    const char* name;
    void (*change)(VgaAdapter&);
    FrameTiming expected;
};

class RegisterTimingField : public testing::TestWithParam<RegisterCase> {};

// Each register changed from mode 13h's values, with its Overflow bits.
TEST_P(RegisterTimingField, FollowsItsRegister) {
    VgaAdapter vga;
    BiosVideoState bios;
    BiosSetVideoMode(vga, bios, 0x13);
    GetParam().change(vga);
    EXPECT_EQ(FrameTimingOf(vga), GetParam().expected);
}

constexpr FrameTiming With(FrameTiming timing, void (*edit)(FrameTiming&)) {
    edit(timing);
    return timing;
}

INSTANTIATE_TEST_SUITE_P(
    Mode13h, RegisterTimingField,
    testing::Values(
        RegisterCase{"NineDotCharacters", [](VgaAdapter& v) { v.sequencer.clockingMode &= 0xFE; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.dotsPerLine = 900, ft.displayedDots = 720; })},
        RegisterCase{"HalfDotClock", [](VgaAdapter& v) { v.sequencer.clockingMode |= 0x08; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.dotsPerLine = 1600, ft.displayedDots = 1280; })},
        RegisterCase{"SecondDotClock", [](VgaAdapter& v) { v.miscOutput = (v.miscOutput & 0xF3) | 0x04; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.dotClockKilohertz = 28322; })},
        RegisterCase{"HorizontalTotal", [](VgaAdapter& v) { v.crtc.horizontalTotal = 0x63; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.dotsPerLine = 832; })},
        // 20Bh: bit 8 from Overflow bit 0 (clear here), bit 9 from bit 5.
        RegisterCase{"VerticalTotalBit9", [](VgaAdapter& v) { v.crtc.verticalTotal = 0x0B, v.crtc.overflow = 0x3E; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.linesPerFrame = 525; })},
        RegisterCase{"DisplayEndBit8Clear", [](VgaAdapter& v) { v.crtc.overflow &= 0xFD; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.displayEndLine = 0x8F + 1; })},
        // 350 lines: 15Dh, bit 8 in Overflow bit 1.
        RegisterCase{"DisplayEnd", [](VgaAdapter& v) { v.crtc.verticalDisplayEnd = 0x5D; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.displayEndLine = 350; })},
        // Bit 8 of the retrace start is Overflow bit 2; the end keeps its low bits.
        RegisterCase{"RetraceStart", [](VgaAdapter& v) { v.crtc.verticalRetraceStart = 0x83; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.retraceStartLine = 0x183, ft.retraceEndLine = 0x18E; })},
        // The end's four bits equal the start's: a full 16 lines.
        RegisterCase{"RetraceEndWraps", [](VgaAdapter& v) { v.crtc.verticalRetraceEnd = 0x8C; },
                     With(Mode13hTiming, [](FrameTiming& ft) { ft.retraceEndLine = 412 + 16; })}),
    [](const testing::TestParamInfo<RegisterCase>& param) { return param.param.name; });

TEST(RegisterTiming, AnUnprogrammedAdapterDescribesNoFrame) {
    EXPECT_FALSE(DescribesAFrame(FrameTimingOf(VgaAdapter{})));
    EXPECT_TRUE(DescribesAFrame(Mode13hTiming));
}

// Input Status #1 over one line and around the frame: bit 0 in horizontal
// blanking as well as below the picture, bit 3 in the vertical retrace.
TEST(InputStatus, ShowsBlankingAndRetraceWhereTheBeamIs) {
    struct Case {
        int line;
        int dot;
        std::uint8_t status;
    };
    const Case cases[] = {
        {100, 0, 0},
        {100, 639, 0},
        {100, 640, DisplayDisabled},  // horizontal blanking from here
        {100, 799, DisplayDisabled},
        {399, 10, 0},
        {400, 10, DisplayDisabled},
        {RetraceStartLine, 0, DisplayDisabled | Retrace},
        {RetraceEndLine - 1, 799, DisplayDisabled | Retrace},
        {RetraceEndLine, 0, DisplayDisabled},
    };
    for (const Case& c : cases) {
        BoundMachine bound;
        bound.machine.SetVideoMode(0x13);
        const FrameClock& frames = bound.machine.Frames();
        // The dot's first nanosecond at 25.175 MHz, rounded up.
        const Nanoseconds at = frames.LineStart(2, c.line) + (c.dot * 1'000'000 + 25174) / 25175;
        bound.machine.AdvanceTime(at - bound.machine.Now());
        EXPECT_EQ(bound.machine.ReadPort8(InputStatus1), c.status) << "line " << c.line << " dot " << c.dot;
    }
}

// A program's new Vertical Total takes effect from the next display end:
// the frame the beam is in keeps its start, the next ones are longer.
TEST(RegisterTiming, TheMachineFollowsAProgramsVerticalTotal) {
    BoundMachine bound;
    bound.machine.SetVideoMode(0x13);
    const Nanoseconds frame1 = LineStart(1, 0);
    bound.machine.AdvanceTime(LineStart(1, 100) - bound.machine.Now());
    bound.machine.WritePort16(0x3D4, 0x0E11);  // Vertical Retrace End without its protect bit (8Eh)
    bound.machine.WritePort16(0x3D4, 0x0B06);  // Vertical Total 20Bh with 13h's Overflow: 30Bh
    bound.machine.WritePort16(0x3D4, 0x3E07);  // Overflow: bit 8 clear, bit 9 set: 20Bh, 525 lines
    EXPECT_EQ(bound.machine.Frames().Timing().linesPerFrame, 449);
    bound.machine.AdvanceTime(LineStart(1, DisplayEndLine + 1) - bound.machine.Now());
    const FrameClock& frames = bound.machine.Frames();
    EXPECT_EQ(frames.Timing().linesPerFrame, 525);
    EXPECT_EQ(frames.LineStart(1, 0), frame1);
    EXPECT_EQ(frames.LineStart(2, 0) - frame1, LineStart(0, 525));
    // The retrace comes where the new frame puts it.
    bound.machine.AdvanceTime(frames.LineStart(2, RetraceStartLine) - bound.machine.Now());
    EXPECT_EQ(bound.machine.ReadPort8(InputStatus1) & Retrace, Retrace);
}

// Far into the clock's range, past the 366,364 s where a time times the dot
// clock leaves 64 bits: each time lies in the line the beam is said to be
// on, and the next display end is within a frame after it.
TEST(FrameClock, KeepsTheBeamOverTheClocksWholeRange) {
    const FrameTiming timings[] = {Mode13hTiming, FrameTiming{28322, 900, 720, 449, 400, 412, 414},
                                   FrameTiming{12587, 800, 640, 525, 480, 490, 492}};
    const Nanoseconds times[] = {1'000'000'000, 366'364'000'000'000, 366'365'000'000'000,
                                 1'000'000'000'000'000, 9'223'372'036'000'000'000};
    for (const FrameTiming& timing : timings) {
        FrameClock frames(timing);
        const double frameSeconds =
            static_cast<double>(timing.dotsPerLine) * timing.linesPerFrame / (timing.dotClockKilohertz * 1e3);
        for (const Nanoseconds time : times) {
            const BeamPosition beam = frames.BeamAt(time);
            EXPECT_NEAR(static_cast<double>(beam.frame), static_cast<double>(time) / 1e9 / frameSeconds, 1.0)
                << timing.dotClockKilohertz << " kHz at " << time;
            EXPECT_LE(frames.LineStart(beam.frame, beam.line), time) << time;
            EXPECT_GT(frames.LineStart(beam.frame, beam.line + 1), time) << time;
            EXPECT_EQ(frames.BeamAt(frames.LineStart(beam.frame, beam.line)).dot, 0) << time;
            const Nanoseconds end = frames.NextDisplayEnd(time);
            EXPECT_GT(end, time);
            EXPECT_LE(end - time, static_cast<Nanoseconds>(frameSeconds * 1e9) + 1) << time;
        }
    }
}

}  // namespace
