#pragma once

#include <cstdint>

// A source rectangle of a picture sheet; right and bottom are exclusive.
struct Region {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
};
