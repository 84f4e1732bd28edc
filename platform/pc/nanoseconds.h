// The machine's one unit of time, counted from the start of a run.
#pragma once

#include <cstdint>
#include <limits>

using Nanoseconds = std::int64_t;
inline constexpr Nanoseconds Never = std::numeric_limits<Nanoseconds>::max();
