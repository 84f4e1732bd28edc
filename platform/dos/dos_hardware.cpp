// The hardware operations on a real PC under DOS: port instructions, the
// video BIOS, DOS calls and far accesses through FS.
//
// The compiler owns DS, ES and SS (all the group's segment) and never uses
// FS, so each far access loads FS itself. Offsets are zero-extended into a
// 32-bit register: the code runs with 32-bit addressing, and a real-mode
// address past FFFFh would fault.
#include "display/hardware.h"

#include "platform/dos/interrupt_vectors.h"

void SetVideoMode(std::uint8_t mode) {
    // Some video BIOSes change registers they do not document, upper halves
    // included, so every general register and ES is kept around the call.
    asm volatile(
        "pushal\n\t"
        "pushw %%es\n\t"
        "movb $0x00, %%ah\n\t"
        "int $0x10\n\t"
        "popw %%es\n\t"
        "popal"
        :
        : "a"(mode)
        : "memory", "cc");
}

void WritePort8(std::uint16_t port, std::uint8_t value) {
    asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port));
}

void WritePort16(std::uint16_t port, std::uint16_t value) {
    asm volatile("outw %w0, %w1" : : "a"(value), "Nd"(port));
}

std::uint8_t ReadPort8(std::uint16_t port) {
    std::uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

std::uint8_t ReadScanByte() {
    // The keyboard controller's output buffer at port 60h.
    return ReadPort8(0x60);
}

std::uint8_t ReadAreaByte(StorageArea area, std::uint16_t offset) {
    std::uint8_t value;
    asm volatile(
        "movw %w1, %%fs\n\t"
        "movb %%fs:(%k2), %b0"
        : "=q"(value)
        : "r"(area.segment), "r"(static_cast<std::uint32_t>(offset)));
    return value;
}

void WriteAreaByte(StorageArea area, std::uint16_t offset, std::uint8_t value) {
    asm volatile(
        "movw %w0, %%fs\n\t"
        "movb %b2, %%fs:(%k1)"
        :
        : "r"(area.segment), "r"(static_cast<std::uint32_t>(offset)), "q"(value));
}

void WriteAreaWord(StorageArea area, std::uint16_t offset, std::uint16_t value) {
    // At offset FFFFh the 386 would raise a segment overrun instead of
    // wrapping, so the two bytes are stored one by one there.
    if (offset == 0xFFFF) {
        WriteAreaByte(area, offset, static_cast<std::uint8_t>(value));
        WriteAreaByte(area, 0, static_cast<std::uint8_t>(value >> 8));
        return;
    }
    asm volatile(
        "movw %w0, %%fs\n\t"
        "movw %w2, %%fs:(%k1)"
        :
        : "r"(area.segment), "r"(static_cast<std::uint32_t>(offset)), "r"(value));
}

StorageArea AreaAt(const std::uint8_t* start, std::uint32_t) {
    // Linked at address 0 = DS:0, so an object's address is its distance
    // from DS in bytes; a paragraph-aligned object starts a segment of its
    // own, 16 bytes per paragraph.
    std::uint16_t group;
    asm("movw %%ds, %w0" : "=r"(group));
    const auto paragraphs = static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(start) >> 4);
    return StorageArea{static_cast<std::uint16_t>(group + paragraphs)};
}

void WriteStandardOutput(const char* text, std::uint16_t length) {
    // INT 21h AH=40h, BX = handle 1, CX = length, DS:DX = text. The carry
    // and error code are ignored; a break during the call reaches the INT 23h
    // handler, which ends the process.
    asm volatile(
        "pushal\n\t"
        "movw $0x4000, %%ax\n\t"
        "movw $1, %%bx\n\t"
        "int $0x21\n\t"
        "popal"
        :
        : "c"(length), "d"(text)
        : "memory", "cc");
}

void EndProcess(std::uint8_t status) {
    RestoreInterruptVectors();
    asm volatile("int $0x21" : : "a"(static_cast<std::uint16_t>(0x4C00 | status)));
    __builtin_unreachable();
}
