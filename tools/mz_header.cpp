#include "tools/mz_header.h"

namespace {

constexpr std::uint32_t PageBytes = 512;
constexpr std::uint16_t HeaderParagraphs = sizeof(MzHeader) / 16;
// 640 KB of conventional memory, less what DOS itself occupies, bounds any
// real image; this is only a sanity limit on the tool's input.
constexpr std::uint32_t LargestImage = 640u * 1024u;

void Put16(MzHeader& header, std::size_t at, std::uint32_t value) {
    header[at] = static_cast<std::uint8_t>(value & 0xFF);
    header[at + 1] = static_cast<std::uint8_t>(value >> 8 & 0xFF);
}

}  // namespace

std::string MakeMzHeader(const MzLayout& layout, MzHeader& header) {
    if (layout.imageBytes == 0 || layout.imageBytes > LargestImage) {
        return "load image of " + std::to_string(layout.imageBytes) +
               " bytes does not fit conventional memory";
    }
    const std::uint32_t fileBytes = sizeof(MzHeader) + layout.imageBytes;
    header.fill(0);
    header[0] = 'M';
    header[1] = 'Z';
    // Bytes used in the last 512-byte page (0 = all of it), then the number
    // of pages, the last one counted even if partly used.
    Put16(header, 0x02, fileBytes % PageBytes);
    Put16(header, 0x04, (fileBytes + PageBytes - 1) / PageBytes);
    Put16(header, 0x06, 0);  // relocation entries
    Put16(header, 0x08, HeaderParagraphs);
    // Extra memory after the image: none needed, all that is free allowed,
    // as linkers write it (0 and 0 would ask DOS to load the program high).
    Put16(header, 0x0A, 0);
    Put16(header, 0x0C, 0xFFFF);
    Put16(header, 0x0E, 0);  // SS
    Put16(header, 0x10, layout.stackTop);
    Put16(header, 0x12, 0);  // checksum, unchecked by DOS
    Put16(header, 0x14, layout.entryOffset);
    Put16(header, 0x16, 0);  // CS
    Put16(header, 0x18, 0x1C);  // where the (empty) relocation table would start
    Put16(header, 0x1A, 0);  // overlay number: the main program
    return {};
}
