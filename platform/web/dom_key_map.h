// The PC key in the same place as a browser's key: KeyboardEvent.code names
// the key's place on the keyboard, whatever the layout prints on it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/pc/pc_keys.h"

std::optional<PcKey> PcKeyForCode(std::string_view code);
