// What a program reads back from the VGA's registers through the ports,
// after the mode set and after writes of its own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/vga_test_machine.h"

namespace {

// One port access: a write, a read whose value must be `value`, or a read
// of Input Status #1 for its side effect on the attribute flip-flop.
struct Step {
    // Write sends `value`, Read compares with it, and StatusRead ignores it.
    enum class Kind { Write, Read, StatusRead } kind;
    std::uint16_t port;
    std::uint8_t value;
};

Step W(std::uint16_t port, std::uint8_t value) { return {Step::Kind::Write, port, value}; }
Step R(std::uint16_t port, std::uint8_t expected) { return {Step::Kind::Read, port, expected}; }
// The 0 only fills the field; whatever the port returns is dropped.
Step Status() { return {Step::Kind::StatusRead, 0x3DA, 0}; }

struct ReadBackCase {
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }

// The machine fixture is already a ::testing::Test, so only the parameter interface is added. Its
// constructor sets mode 13h anew for each case, which is why a case may expect register values it
// never wrote.
class RegisterReadBack : public VgaTestMachine, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(RegisterReadBack, GivesWhatAVgaGives) {
    int step = 0;
    // The steps run strictly in order on one machine, since index registers, the DAC's position
    // and the attribute flip-flop carry over from one access to the next.
    for (const Step& s : GetParam().steps) {
        // Counted from 1, so a failure names the step's place in the case's list.
        ++step;
        switch (s.kind) {
            case Step::Kind::Write: WritePort8(s.port, s.value); break;
            // The read is made for what it does to the flip-flop: the next write to 3C0h is taken
            // as an index.
            case Step::Kind::StatusRead: (void)ReadPort8(s.port); break;
            case Step::Kind::Read:
                // EXPECT lets the later steps run after a mismatch. The step is printed before
                // std::hex takes effect, so it stays decimal while the port is in hex.
                EXPECT_EQ(ReadPort8(s.port), s.value) << "step " << step << ", port " << std::hex << s.port;
                break;
        }
    }
}

// Bit 7 of CRTC register 11h protects registers 0 to 7: under it register 0 keeps 0x5F, and
// writing 0x0E there first lets 0x12 in. Writes to 3C0h alternate between index and value. Index
// 0x31 is register 0x11 with the source bit 0x20 set; after the value 0x05, 0x32 is an index
// again, so 3C1h gives register 0x12's 0x0F. Narrow registers drop the upper bits: a map mask of
// 0xFA reads 0x0A, and a DAC value of 0xE2 reads 0x22.
INSTANTIATE_TEST_SUITE_P(
    Ports, RegisterReadBack,
    ::testing::Values(
        // Sequencer
        ReadBackCase{"SequencerIndex", {W(0x3C4, 0x03), R(0x3C4, 0x03)}},
        ReadBackCase{"ResetReadsWhatWasWritten", {W(0x3C4, 0x00), R(0x3C5, 0x03)}},
        ReadBackCase{"SequencerModeSetValues", {W(0x3C4, 0x01), R(0x3C5, 0x01), W(0x3C4, 0x04), R(0x3C5, 0x0E)}},
        ReadBackCase{"MapMaskKeepsFourBits", {W(0x3C4, 0x02), W(0x3C5, 0xFA), R(0x3C5, 0x0A)}},
        // CRT Controller
        ReadBackCase{"CrtcIndex", {W(0x3D4, 0x13), R(0x3D4, 0x13)}},
        ReadBackCase{"CrtcModeSetValues", {W(0x3D4, 0x13), R(0x3D5, 0x28), W(0x3D4, 0x17), R(0x3D5, 0xA3)}},
        ReadBackCase{"LineCompareAfterAWrite", {W(0x3D4, 0x18), W(0x3D5, 0xA5), R(0x3D5, 0xA5)}},
        ReadBackCase{"ProtectedRegisterKeepsItsValue", {W(0x3D4, 0x00), W(0x3D5, 0x12), R(0x3D5, 0x5F)}},
        ReadBackCase{"OverflowUnderProtectTakesOnlyLineCompareBit",
                     {W(0x3D4, 0x07), W(0x3D5, 0x00), R(0x3D5, 0x0F)}},
        ReadBackCase{"ProtectOffOpensTheRegisters",
                     {W(0x3D4, 0x11), W(0x3D5, 0x0E), W(0x3D4, 0x00), W(0x3D5, 0x12), R(0x3D5, 0x12)}},
        ReadBackCase{"NoCrtcRegisterPast18h", {W(0x3D4, 0x19), R(0x3D5, 0x00)}},
        // Graphics Controller
        ReadBackCase{"GraphicsIndex", {W(0x3CE, 0x06), R(0x3CE, 0x06)}},
        ReadBackCase{"GraphicsModeSetValues", {W(0x3CE, 0x05), R(0x3CF, 0x40), W(0x3CE, 0x06), R(0x3CF, 0x05)}},
        ReadBackCase{"SetResetKeepsFourBits", {W(0x3CE, 0x00), W(0x3CF, 0xF5), R(0x3CF, 0x05)}},
        ReadBackCase{"BitMaskAfterAWrite", {W(0x3CE, 0x08), W(0x3CF, 0x3C), R(0x3CF, 0x3C)}},
        // Miscellaneous Output: written at 3C2h, read at 3CCh
        ReadBackCase{"MiscOutputAfterModeSetAndWrite", {R(0x3CC, 0x63), W(0x3C2, 0xE3), R(0x3CC, 0xE3)}},
        // DAC
        ReadBackCase{"DacEntryThroughItsReadIndex",
                     {W(0x3C8, 0x40), W(0x3C9, 0x11), W(0x3C9, 0xE2), W(0x3C9, 0x33), W(0x3C7, 0x40),
                      R(0x3C9, 0x11), R(0x3C9, 0x22), R(0x3C9, 0x33)}},
        ReadBackCase{"DacReadIndexMovesOnAfterBlue",
                     {W(0x3C7, 0x01), R(0x3C9, 0x00), R(0x3C9, 0x00), R(0x3C9, 0x2A), R(0x3C9, 0x00),
                      R(0x3C9, 0x2A)}},
        ReadBackCase{"DacStateAfterEachIndex", {W(0x3C7, 0x10), R(0x3C7, 0x03), W(0x3C8, 0x10), R(0x3C7, 0x00)}},
        ReadBackCase{"DacWriteIndexMovesOnAfterBlue",
                     {W(0x3C8, 0x10), W(0x3C9, 1), W(0x3C9, 2), R(0x3C8, 0x10), W(0x3C9, 3), R(0x3C8, 0x11)}},
        ReadBackCase{"DacAddressAfterAReadIsReadIndexPlusTwo",
                     {W(0x3C7, 0xF8), R(0x3C8, 0xF9), R(0x3C9, 0), R(0x3C9, 0), R(0x3C9, 0), R(0x3C8, 0xFA)}},
        ReadBackCase{"PelMaskAfterModeSetAndWrite", {R(0x3C6, 0xFF), W(0x3C6, 0xF0), R(0x3C6, 0xF0)}},
        // Attribute Controller
        ReadBackCase{"AttributeIndexWithItsSourceBit", {Status(), W(0x3C0, 0x30), R(0x3C0, 0x30), R(0x3C1, 0x41)}},
        ReadBackCase{"AttributeFlipFlopTakesIndexThenValue",
                     {Status(), W(0x3C0, 0x31), W(0x3C0, 0x05), W(0x3C0, 0x32), R(0x3C1, 0x0F), Status(),
                      W(0x3C0, 0x31), R(0x3C1, 0x05)}},
        ReadBackCase{"InputStatusReadSendsTheFlipFlopToIndex",
                     {Status(), W(0x3C0, 0x31), Status(), W(0x3C0, 0x32), R(0x3C0, 0x32), R(0x3C1, 0x0F), Status(),
                      W(0x3C0, 0x31), R(0x3C1, 0x00)}},
        ReadBackCase{"PaletteTakesWritesOnlyWithTheSourceBitClear",
                     {Status(), W(0x3C0, 0x25), W(0x3C0, 0x3F), R(0x3C1, 0x05), W(0x3C0, 0x05), W(0x3C0, 0x3F),
                      R(0x3C1, 0x3F)}},
        ReadBackCase{"PanningAndColourSelectKeepFourBits",
                     {Status(), W(0x3C0, 0x33), W(0x3C0, 0xF6), W(0x3C0, 0x34), W(0x3C0, 0xFB), Status(),
                      W(0x3C0, 0x33), R(0x3C1, 0x06), Status(), W(0x3C0, 0x34), R(0x3C1, 0x0B)}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
