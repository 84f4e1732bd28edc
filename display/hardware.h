// The hardware operations: the only way from the program to the PC.
//
// Everything above this header is plain procedures over global hardware
// state. It uses no heap, no exceptions, no iostreams and no containers, so
// the same files compile for real-mode DOS, where these operations are port
// instructions, INT 10h, INT 21h and far pointers; on a modern host they are
// implemented by our model of the PC.
#pragma once

#include <cstdint>

// A 64 KB storage area addressed by 16-bit offsets; on a PC, a real-mode
// segment. Offsets are 16-bit, so they wrap inside the area and no offset can
// reach outside it.
struct StorageArea {
    std::uint16_t segment;
};

// The VGA's display memory at segment A000h. A byte written here is stored in
// every plane the Sequencer's Map Mask enables; a byte read comes from the
// plane the Graphics Controller's Read Map Select names (plane 0 as the
// program sets it up).
inline constexpr StorageArea DisplayMemory{0xA000};

// Video BIOS INT 10h, AH = 00h: set video mode `mode` and clear the screen.
void SetVideoMode(std::uint8_t mode);

// OUT port, AL / OUT port, AX. A 16-bit write to an index port carries the
// index in its low byte and the value in its high byte.
void WritePort8(std::uint16_t port, std::uint8_t value);
void WritePort16(std::uint16_t port, std::uint16_t value);

// IN AL, port.
std::uint8_t ReadPort8(std::uint16_t port);

// IN AL, 60h: the last byte the keyboard sent, in scan code set 1. Reading
// does not consume it.
std::uint8_t ReadScanByte();

// Byte and word access to a storage area by 16-bit offset. A word is stored
// little-endian, its high byte at offset + 1 (wrapping).
std::uint8_t ReadAreaByte(StorageArea area, std::uint16_t offset);
void WriteAreaByte(StorageArea area, std::uint16_t offset, std::uint8_t value);
void WriteAreaWord(StorageArea area, std::uint16_t offset, std::uint16_t value);

// The storage area whose offset 0 is `start`, which must be aligned to 16
// bytes (a paragraph) and `size` bytes long; on the host, bytes past `size`
// read as 0 and are never written.
StorageArea AreaAt(const std::uint8_t* start, std::uint32_t size);

template <std::uint32_t Size>
StorageArea AreaOf(const std::uint8_t (&block)[Size]) {
    return AreaAt(block, Size);
}

// DOS INT 21h, AH = 40h on handle 1. The result is not reported: a failed
// write fails quietly. A break pending at this call ends the process with
// status 255 instead.
void WriteStandardOutput(const char* text, std::uint16_t length);

// DOS INT 21h, AH = 4Ch.
[[noreturn]] void EndProcess(std::uint8_t status);
