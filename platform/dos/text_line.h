// One line of output for the DOS measurement and test programs, built in
// place without a library: words, decimal and hexadecimal numbers.
#pragma once

#include <cstdint>

struct TextLine {
    char text[160];
    std::uint16_t length = 0;

    void Add(const char* words) {
        while (*words != '\0' && length < sizeof text) {
            text[length++] = *words++;
        }
    }

    void AddDecimal(std::uint32_t value) {
        char digits[10];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && length < sizeof text) {
            text[length++] = digits[--count];
        }
    }

    void AddHex16(std::uint16_t value) {
        for (int shift = 12; shift >= 0 && length < sizeof text; shift -= 4) {
            text[length++] = "0123456789ABCDEF"[value >> shift & 0xF];
        }
    }
};
