// Scan bytes the program compares, as the keyboard port returns them
// (scan code set 1: make = key number, break = key number + 80h).
#pragma once

#include <cstdint>

inline constexpr std::uint8_t ScanSpace = 0x39;
inline constexpr std::uint8_t ScanEscape = 0x01;
// Also the last byte of the keypad Enter's E0h 1Ch.
inline constexpr std::uint8_t ScanEnter = 0x1C;
// Scroll Lock released; also the last byte of Ctrl+Break's E0h 46h E0h C6h.
inline constexpr std::uint8_t ScanScrollLockRelease = 0xC6;
