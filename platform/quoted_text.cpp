/*
 * Escapes the text byte by byte; the limit counts input bytes, so the result can be longer.
 */
#include "platform/quoted_text.h"

std::string QuotedText(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    const std::string_view shown = text.substr(0, QuotedTextLimit);
    std::string quoted = "'";
    for (const char c : shown) {
        // Unsigned, so that bytes from 80h up compare above 7Eh and their high nibble is a valid
        // index.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\'' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            quoted += "\\x";
            quoted += Hex[byte >> 4];
            quoted += Hex[byte & 0xF];
        } else {
            quoted += c;
        }
    }
    quoted += '\'';
    if (shown.size() < text.size()) {
        quoted += "...";
    }
    return quoted;
}
