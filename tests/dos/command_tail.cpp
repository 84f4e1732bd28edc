#include "tests/dos/command_tail.h"

#include "display/hardware.h"

// The PSP lies 100h bytes (10h paragraphs) before the load image, where CS
// starts; its command tail is a length byte at 80h and the text from 81h.
char CommandLetter() {
    std::uint16_t code;
    asm("movw %%cs, %w0" : "=r"(code));
    const StorageArea psp{static_cast<std::uint16_t>(code - 0x10)};
    const std::uint8_t length = ReadAreaByte(psp, 0x80);
    for (std::uint16_t i = 0; i < length; ++i) {
        const std::uint8_t letter = ReadAreaByte(psp, static_cast<std::uint16_t>(0x81 + i));
        if (letter != ' ') {
            return static_cast<char>(letter);
        }
    }
    return '\0';
}
