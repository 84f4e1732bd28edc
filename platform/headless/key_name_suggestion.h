// The key a misspelt key name in a script most likely meant.
#pragma once

#include <optional>
#include <string_view>

// A key name that differs from `name` only in case; else the one nearest by
// edit distance, when it is close enough to be a slip (a letter wrong,
// missing, extra or two swapped in a short name, a few more in a long one).
std::optional<std::string_view> SuggestKeyName(std::string_view name);
