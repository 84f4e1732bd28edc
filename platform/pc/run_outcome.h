// How a run of the program ended.
#pragma once

#include <cstdint>

#include "platform/pc/nanoseconds.h"

struct RunOutcome {
    enum class Ending : std::uint8_t { Exited, TimeLimit, Stopped };
    Ending ending;
    std::uint8_t status;  // the exit status, when Exited
    Nanoseconds time;
};
