// The bus: a port read nothing answers, and what each operation costs
// the machine on the virtual clock.
#include <gtest/gtest.h>

#include "machine_fixture.h"

namespace {

// Each device decodes its own ports; a read of one that none decodes floats.
TEST(Bus, PortReadsNoDeviceDecodesFloat) {
    for (const std::uint16_t port : {0x61, 0x3BA, 0x3DB, 0x3D9}) {
        BoundMachine bound;
        EXPECT_EQ(bound.machine.ReadPort8(port), FloatingBus) << std::hex << port;
    }
    BoundMachine bound;
    EXPECT_EQ(bound.machine.ReadPort8(0x3DA) & ~StatusBits, 0);
}

// Each operation moves the virtual clock by its cost: OUT 0.75 us, IN 1 us,
// a display memory access 0.25 us, a mode set 5 ms.
TEST(Bus, EachOperationCostsTheMachineItsTime) {
    struct Case {
        const char* what;
        void (*run)(Machine&);
        Nanoseconds cost;
    };
    const Case cases[] = {
        {"OUT", [](Machine& m) { m.WritePort8(0x3C4, 0x02); }, 750},
        {"16-bit OUT", [](Machine& m) { m.WritePort16(0x3C4, 0x0F02); }, 750},
        {"IN", [](Machine& m) { m.ReadPort8(0x61); }, 1000},
        {"scan byte", [](Machine& m) { m.ReadScanByte(); }, 1000},
        {"memory read", [](Machine& m) { m.ReadDisplay(5); }, 250},
        {"memory write", [](Machine& m) { m.WriteDisplay(5, 1); }, 250},
        {"mode set", [](Machine& m) { m.SetVideoMode(0x13); }, 5'000'000},
    };
    for (const Case& c : cases) {
        BoundMachine bound;
        const Nanoseconds before = bound.machine.Now();
        c.run(bound.machine);
        EXPECT_EQ(bound.machine.Now() - before, c.cost) << c.what;
    }
}

}  // namespace
