/*
 * Models the Sequencer's indexed registers: a write stores the value less its missing bits in the
 * register the index selects, and a read returns it. Writes to the Map Mask and Memory Mode also
 * refresh two derived fields, mapLanes and planarAddressing, which go stale if those registers are
 * set any other way.
 */
#include "platform/pc/vga/sequencer.h"

void WriteSequencerData(Sequencer& sequencer, std::uint8_t value) {
    // Three index bits count, so 0Ah selects the Map Mask just as 02h does.
    const unsigned index = sequencer.index & 0x07u;
    if (index == 0x02) [[likely]] {  // the Map Mask: the one a planar copy writes per pixel
        const std::uint8_t planes = value & 0x0F;
        sequencer.mapMask = planes;
        sequencer.mapLanes = LaneMasks[planes];
        return;
    }
    switch (index) {
        case 0x00: sequencer.reset = value & 0x03; break;
        case 0x01: sequencer.clockingMode = value & 0x3D; break;
        case 0x03: sequencer.characterMapSelect = value & 0x3F; break;
        case 0x04:
            sequencer.memoryMode = value & 0x0E;
            // Computed after memoryMode is stored, since both helpers read it: 06h gives true, 0Eh
            // (chain-4) and 02h (odd/even) give false.
            sequencer.planarAddressing = !Chain4(sequencer) && !OddEven(sequencer);
            break;
        default: break;  // no register there
    }
}

std::uint8_t EnabledPlanes(const Sequencer& sequencer) { return sequencer.mapMask; }

bool Chain4(const Sequencer& sequencer) { return (sequencer.memoryMode & MemoryModeChain4) != 0; }

bool OddEven(const Sequencer& sequencer) {
    return (sequencer.memoryMode & MemoryModeOddEvenDisable) == 0;
}

std::uint8_t ReadSequencerData(const Sequencer& sequencer) {
    switch (sequencer.index & 0x07u) {
        case 0x00: return sequencer.reset;
        case 0x01: return sequencer.clockingMode;
        case 0x02: return sequencer.mapMask;
        case 0x03: return sequencer.characterMapSelect;
        case 0x04: return sequencer.memoryMode;
        default: return 0x00;
    }
}

bool ScreenOff(const Sequencer& sequencer) { return (sequencer.clockingMode & ClockingModeScreenOff) != 0; }
