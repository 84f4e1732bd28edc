// VGA CRT Controller (index 3D4h, data 3D5h), registers 00h-18h.
#pragma once

#include <cstdint>

struct CrtController {
    std::uint8_t index = 0;
    std::uint8_t horizontalTotal = 0;
    std::uint8_t horizontalDisplayEnd = 0;
    std::uint8_t startHorizontalBlanking = 0;
    std::uint8_t endHorizontalBlanking = 0;
    std::uint8_t startHorizontalRetrace = 0;
    std::uint8_t endHorizontalRetrace = 0;
    std::uint8_t verticalTotal = 0;
    std::uint8_t overflow = 0;
    std::uint8_t presetRowScan = 0;
    std::uint8_t maximumScanLine = 0;
    std::uint8_t cursorStart = 0;
    std::uint8_t cursorEnd = 0;
    std::uint8_t startAddressHigh = 0;
    std::uint8_t startAddressLow = 0;
    std::uint8_t cursorLocationHigh = 0;
    std::uint8_t cursorLocationLow = 0;
    std::uint8_t verticalRetraceStart = 0;
    std::uint8_t verticalRetraceEnd = 0;
    std::uint8_t verticalDisplayEnd = 0;
    std::uint8_t offset = 0;
    std::uint8_t underlineLocation = 0;
    std::uint8_t startVerticalBlanking = 0;
    std::uint8_t endVerticalBlanking = 0;
    std::uint8_t modeControl = 0;
    std::uint8_t lineCompare = 0;
};

inline constexpr std::uint8_t CrtcRegisterCount = 0x19;

// Underline Location bit 6: doubleword addressing.
inline constexpr std::uint8_t UnderlineDoubleword = 0x40;
// Mode Control bit 6: byte addressing (clear: word addressing).
inline constexpr std::uint8_t ModeControlByteMode = 0x40;
// Mode Control bit 5: in word mode, memory address bit 15 (set) or 13
// (clear) becomes address bit 0.
inline constexpr std::uint8_t ModeControlAddressWrap = 0x20;

// Overflow bit 4: Line Compare bit 8. Maximum Scan Line bit 6: its bit 9.
inline constexpr std::uint8_t OverflowLineCompare8 = 0x10;
inline constexpr std::uint8_t MaximumScanLineLineCompare9 = 0x40;
// Vertical Retrace End bit 7 write-protects 00h-07h, all but Overflow's
// Line Compare bit: a BIOS mode set leaves it on.
inline constexpr std::uint8_t VerticalRetraceEndProtect = 0x80;
inline constexpr std::uint8_t CrtcLastProtected = 0x07;
inline constexpr std::uint8_t CrtcOverflowIndex = 0x07;

// The register at `index`, or nullptr past 18h.
std::uint8_t* CrtcRegister(CrtController& crtc, std::uint8_t index);
void WriteCrtcData(CrtController& crtc, std::uint8_t value);
// The indexed register; 00h past 18h, where there is none.
std::uint8_t ReadCrtcData(const CrtController& crtc);
void LoadCrtcRegisters(CrtController& crtc, const std::uint8_t (&values)[CrtcRegisterCount]);
std::uint16_t StartAddress(const CrtController& crtc);
// The 10-bit scan line after which the address counter restarts at 0.
unsigned LineCompare(const CrtController& crtc);
// Preset Row Scan bits 5-6: whole character clocks the picture starts late by.
unsigned BytePanning(const CrtController& crtc);
