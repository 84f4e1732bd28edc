/*
 * Stands in for the hardware operations with free functions that reach the FakeBus of the living
 * FakeBusScope through one file-wide pointer. Port and display memory operations append to a
 * single log, so a test can check their order across both kinds. Storage blocks live in a separate
 * table that no scope clears: AreaAt hands out a segment for a block, and ReadAreaByte turns it
 * back into the block without logging.
 */
#include "fake_bus.h"

#include <cstdlib>
#include <stdexcept>

#include "display/hardware.h"

namespace {

FakeBus* bound = nullptr;

struct Block {
    const std::uint8_t* start;
    std::uint32_t size;
};
// Entries are only appended, so a segment once handed out keeps naming the same block.
std::vector<Block> blocks;  // segment 0100h * (index + 1)

FakeBus& Bus() {
    if (bound == nullptr) {
        std::abort();  // a routine ran with no bus in scope
    }
    return *bound;
}

const Block* BlockOf(StorageArea area) {
    // Segment 0200h gives index 1; segment 0 wraps to a huge index, which the size check below
    // rejects.
    const std::size_t index = area.segment / 0x100u - 1u;
    return area.segment % 0x100u == 0 && index < blocks.size() ? &blocks[index] : nullptr;
}

}  // namespace

FakeBusScope::FakeBusScope() { bound = &bus; }

FakeBusScope::~FakeBusScope() { bound = nullptr; }

void SetVideoMode(std::uint8_t mode) { Bus().accesses.push_back({Access::Kind::SetMode, 0, mode}); }

void WritePort8(std::uint16_t port, std::uint8_t value) {
    Bus().accesses.push_back({Access::Kind::PortWrite8, port, value});
}

void WritePort16(std::uint16_t port, std::uint16_t value) {
    Bus().accesses.push_back({Access::Kind::PortWrite16, port, value});
}

std::uint8_t ReadPort8(std::uint16_t port) {
    // Indexing the map gives a port with no script an empty one, so its reads answer FFh and are
    // still logged.
    std::deque<std::uint8_t>& script = Bus().reads[port];
    std::uint8_t value = 0xFF;
    if (!script.empty()) {
        value = script.front();
        script.pop_front();
    }
    Bus().accesses.push_back({Access::Kind::PortRead, port, value});
    return value;
}

std::uint8_t ReadScanByte() { return ReadPort8(0x60); }

std::uint8_t ReadAreaByte(StorageArea area, std::uint16_t offset) {
    if (area.segment == DisplayMemory.segment) {
        const std::uint8_t value = Bus().displayMemory[offset];
        Bus().accesses.push_back({Access::Kind::MemoryRead, offset, value});
        return value;
    }
    const Block* block = BlockOf(area);
    // An unknown segment or an offset past the block's end reads as 0.
    return block != nullptr && offset < block->size ? block->start[offset] : 0;
}

void WriteAreaByte(StorageArea area, std::uint16_t offset, std::uint8_t value) {
    // Writes to any other area are dropped, as the blocks are const.
    if (area.segment == DisplayMemory.segment) {
        Bus().displayMemory[offset] = value;
        Bus().accesses.push_back({Access::Kind::MemoryWrite, offset, value});
    }
}

void WriteAreaWord(StorageArea area, std::uint16_t offset, std::uint16_t value) {
    // Low byte first, logged as two byte writes; at offset FFFFh the high byte wraps to offset 0.
    WriteAreaByte(area, offset, static_cast<std::uint8_t>(value & 0xFF));
    WriteAreaByte(area, static_cast<std::uint16_t>(offset + 1), static_cast<std::uint8_t>(value >> 8));
}

StorageArea AreaAt(const std::uint8_t* start, std::uint32_t size) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // The same start and size get their earlier segment back; the same start with another size
        // becomes a new block.
        if (blocks[i].start == start && blocks[i].size == size) {
            return {static_cast<std::uint16_t>((i + 1) * 0x100u)};
        }
    }
    blocks.push_back({start, size});
    return {static_cast<std::uint16_t>(blocks.size() * 0x100u)};
}

void WriteStandardOutput(const char*, std::uint16_t) {}

void EndProcess(std::uint8_t) { throw std::logic_error("the display routines never end the process"); }
