// The trace's two kinds of line, for every host that writes one (to a file,
// or to a web page's console):
//   <seconds> frame <refresh number> <picture hash>
//   <seconds> key <name> <down|up|repeat> <bytes sent, hex>
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pc/machine.h"

// Room for the longest line (Pause's six bytes), its newline and a NUL.
inline constexpr std::size_t TraceLineCapacity = 96;

// Each writes the line, newline included, into `line` (TraceLineCapacity
// bytes) and returns its length.
std::size_t FormatFrameLine(char* line, std::int64_t number, Nanoseconds time, std::uint64_t hash);
std::size_t FormatKeyLine(char* line, const KeyEventRecord& record);
