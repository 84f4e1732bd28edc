// What every error message shown to the user must be, whatever it was given:
// one short line of printable ASCII.
#pragma once

#include <cstdlib>
#include <string_view>

inline void CheckErrorText(std::string_view error) {
    if (error.empty() || error.size() > 240) std::abort();
    for (const char c : error) {
        if (c < 0x20 || c > 0x7E) std::abort();
    }
}
