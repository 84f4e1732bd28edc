// The host keyboard as a PC keyboard: each key by its physical position (the
// SDL scancode, a USB usage), so that a non-US layout still sends the scan
// code a PC would for the key in that place.
#pragma once

#include <SDL_scancode.h>

#include <optional>

#include "platform/pc/pc_keys.h"

// The PC key in the position of `scancode`, or nothing for keys a 104-key
// PC keyboard does not have.
std::optional<PcKey> PcKeyAt(SDL_Scancode scancode);
