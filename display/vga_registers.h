// VGA ports and register indices the display routines program.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t SequencerIndexPort = 0x3C4;
inline constexpr std::uint16_t SequencerDataPort = 0x3C5;
inline constexpr std::uint16_t CrtcIndexPort = 0x3D4;
inline constexpr std::uint16_t CrtcDataPort = 0x3D5;
inline constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
inline constexpr std::uint16_t DacDataPort = 0x3C9;
inline constexpr std::uint16_t InputStatus1Port = 0x3DA;

inline constexpr std::uint8_t SequencerMapMask = 0x02;
inline constexpr std::uint8_t SequencerMemoryMode = 0x04;
inline constexpr std::uint8_t CrtcUnderlineLocation = 0x14;
inline constexpr std::uint8_t CrtcModeControl = 0x17;

// Input Status #1 bit 3: a vertical retrace is in progress.
inline constexpr std::uint8_t VerticalRetraceBit = 0x08;

inline constexpr std::uint8_t VideoModeGraphics320x200 = 0x13;
inline constexpr std::uint8_t VideoModeText80x25 = 0x03;
