#pragma once

#include <cstdint>

#include "display/hardware.h"

// Copies the source rectangle [left, right) x [top, bottom) of a linear 8-bit
// picture in `source` to (destX, destY) of the unchained `target`, one Map
// Mask write per pixel. Opaque, and unclipped beyond the empty-rectangle test.
void PutPlanarRect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                   std::uint16_t destX, std::uint16_t destY, std::uint16_t sourceBase,
                   std::uint16_t targetBase, std::uint16_t sourceWidth, std::uint16_t targetWidth,
                   StorageArea source, StorageArea target);
