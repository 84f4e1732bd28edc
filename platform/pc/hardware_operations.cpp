// The program's hardware operations on the host: each reaches the machine
// bound to the calling thread; storage areas other than display memory are
// the program's constant blocks, registered once by address.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "display/hardware.h"
#include "platform/pc/machine.h"

namespace {

// A slot's size is 0 until it is registered, so a read of a segment no
// block has reads 0; the size is stored after the start, and read before it.
struct AreaSlot {
    std::atomic<const std::uint8_t*> start{nullptr};
    std::atomic<std::uint32_t> size{0};
};

// Segments 0100h, 0200h, ... stand for the blocks; none reaches A000h.
constexpr unsigned AreaSlots = 64;
constexpr std::uint16_t AreaSegmentStep = 0x0100;

AreaSlot slots[AreaSlots];
unsigned slotCount = 0;  // guarded by registering
std::mutex registering;

const AreaSlot* SlotFor(StorageArea area) {
    const unsigned index = area.segment / AreaSegmentStep - 1u;  // wraps below 0100h
    if (area.segment % AreaSegmentStep != 0 || index >= AreaSlots) {
        return nullptr;
    }
    return &slots[index];
}

}  // namespace

StorageArea AreaAt(const std::uint8_t* start, std::uint32_t size) {
    std::lock_guard<std::mutex> guard(registering);
    const unsigned count = slotCount;
    for (unsigned i = 0; i < count; ++i) {
        if (slots[i].start.load(std::memory_order_relaxed) == start &&
            slots[i].size.load(std::memory_order_relaxed) == size) {
            return {static_cast<std::uint16_t>((i + 1) * AreaSegmentStep)};
        }
    }
    if (count == AreaSlots) {
        // A fault of the build, not of a run: the program's blocks are fixed.
        // Aborting here names it; an area that read 0 would show only as a
        // wrong picture, and an exception would unwind the program's own code,
        // which is written without them.
        std::fprintf(stderr, "portrait: AreaAt: all %u storage areas are taken; cannot register a block of %u bytes\n",
                     AreaSlots, static_cast<unsigned>(size));
        std::abort();
    }
    slots[count].start.store(start, std::memory_order_relaxed);
    slots[count].size.store(size, std::memory_order_release);
    slotCount = count + 1;
    return {static_cast<std::uint16_t>((count + 1) * AreaSegmentStep)};
}

void SetVideoMode(std::uint8_t mode) { Machine::Bound().SetVideoMode(mode); }
void WritePort8(std::uint16_t port, std::uint8_t value) { Machine::Bound().WritePort8(port, value); }
void WritePort16(std::uint16_t port, std::uint16_t value) { Machine::Bound().WritePort16(port, value); }
std::uint8_t ReadPort8(std::uint16_t port) { return Machine::Bound().ReadPort8(port); }
std::uint8_t ReadScanByte() { return Machine::Bound().ReadScanByte(); }

std::uint8_t ReadAreaByte(StorageArea area, std::uint16_t offset) {
    if (area.segment == DisplayMemory.segment) {
        return Machine::Bound().ReadDisplay(offset);
    }
    const AreaSlot* slot = SlotFor(area);
    if (slot == nullptr || offset >= slot->size.load(std::memory_order_acquire)) {
        return 0;
    }
    return slot->start.load(std::memory_order_relaxed)[offset];
}

void WriteAreaByte(StorageArea area, std::uint16_t offset, std::uint8_t value) {
    // The program's other areas are its constant artwork: never written.
    if (area.segment == DisplayMemory.segment) {
        Machine::Bound().WriteDisplay(offset, value);
    }
}

void WriteAreaWord(StorageArea area, std::uint16_t offset, std::uint16_t value) {
    WriteAreaByte(area, offset, static_cast<std::uint8_t>(value & 0xFF));
    WriteAreaByte(area, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

void WriteStandardOutput(const char* text, std::uint16_t length) {
    Machine::Bound().WriteStandardOutput(text, length);
}

void EndProcess(std::uint8_t status) { Machine::Bound().EndProcess(status); }
