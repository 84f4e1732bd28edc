// The PC key in the same place as a browser's key: KeyboardEvent.code names
// the key's place on the keyboard, whatever the layout prints on it. The
// places are numbered from 0; the page looks a code up among them itself and
// hands the module the place's number, so a key event costs the module no
// memory of its own.
#pragma once

#include <optional>

#include "platform/pc/pc_keys.h"

// The code of the key at `place`, or null outside the places.
const char* PlaceCode(int place);

// The PC key at `place`; none outside the places.
std::optional<PcKey> PcKeyAtPlace(int place);
