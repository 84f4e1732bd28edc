// Text from the user (a script's token, an option) as an error message shows
// it: quoted, so that control bytes cannot drive the terminal, a NUL cannot cut
// the message short and a huge token cannot flood it.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::size_t QuotedTextLimit = 40;

// 'text', with bytes outside printable ASCII, the quote and the backslash
// escaped (\x1B, \', \\), and cut after QuotedTextLimit bytes with "...".
std::string QuotedText(std::string_view text);
