// Builds the text screen's 8 x 16 font from a Linux console font (PSF 1,
// gzipped, with its Unicode table): each of the 256 character codes gets the
// glyph that the font maps the code's code page 437 character to. A font
// that lacks one of them is refused: the BIOS's font draws every code but
// 00h, the space and FFh (a no-break space).
//
//   make_text_font <font.psf.gz> <output.cpp>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int GlyphRows = 16;

// The character each code shows in code page 437, the set a VGA's own font
// draws: symbols for the control codes, the box drawing, Greek and maths.
constexpr std::uint16_t CodePage437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026,
    0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033,
    0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x0040,
    0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D,
    0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A,
    0x005B, 0x005C, 0x005D, 0x005E, 0x005F, 0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074,
    0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC,
    0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4,
    0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF,
    0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561,
    0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C,
    0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398,
    0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::vector<std::uint8_t> ReadGzipped(const char* path) {
    std::vector<std::uint8_t> bytes;
    gzFile file = gzopen(path, "rb");
    if (file == nullptr) {
        return bytes;
    }
    std::uint8_t chunk[4096];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    gzclose(file);
    return bytes;
}

struct ConsoleFont {
    std::vector<std::uint8_t> glyphs;        // GlyphRows bytes a glyph
    std::map<std::uint16_t, int> glyphOf;   // character -> glyph
    std::string error;
};

// PSF 1: 36h 04h, a mode byte (bit 0: 512 glyphs, bit 1: a Unicode table),
// the bytes per glyph, the glyphs, then per glyph its characters as 16-bit
// values up to FFFFh, FFFEh starting the sequences that do not concern us.
ConsoleFont ParsePsf1(const std::vector<std::uint8_t>& file) {
    ConsoleFont font;
    if (file.size() < 4 || file[0] != 0x36 || file[1] != 0x04) {
        font.error = "not a PSF 1 font";
        return font;
    }
    const int glyphCount = (file[2] & 1) != 0 ? 512 : 256;
    if ((file[2] & 2) == 0 || file[3] != GlyphRows) {
        font.error = "needs 8 x 16 glyphs and a Unicode table";
        return font;
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(glyphCount) * GlyphRows;
    if (file.size() < 4 + glyphBytes) {
        font.error = "truncated";
        return font;
    }
    font.glyphs.assign(file.begin() + 4, file.begin() + 4 + static_cast<std::ptrdiff_t>(glyphBytes));
    int glyph = 0;
    bool inSequence = false;
    for (std::size_t at = 4 + glyphBytes; at + 1 < file.size() && glyph < glyphCount; at += 2) {
        const auto value = static_cast<std::uint16_t>(file[at] | file[at + 1] << 8);
        if (value == 0xFFFF) {
            ++glyph;
            inSequence = false;
        } else if (value == 0xFFFE) {
            inSequence = true;
        } else if (!inSequence) {
            font.glyphOf.emplace(value, glyph);
        }
    }
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_text_font <font.psf.gz> <output.cpp>\n");
        return 2;
    }
    const std::vector<std::uint8_t> file = ReadGzipped(argv[1]);
    const ConsoleFont font = ParsePsf1(file);
    if (file.empty() || !font.error.empty()) {
        std::fprintf(stderr, "make_text_font: %s: %s\n", argv[1], file.empty() ? "cannot read" : font.error.c_str());
        return 1;
    }
    std::string out = "// Made by tools/make_text_font from " + std::string(argv[1]) +
                      ".\n#include \"platform/pc/vga/text_font.h\"\n\nconst std::uint8_t TextFont[256][TextFontRows] = {\n";
    for (int code = 0; code < 256; ++code) {
        const auto found = code == 0 ? font.glyphOf.end() : font.glyphOf.find(CodePage437[code]);
        if (found == font.glyphOf.end() && code != 0) {
            std::fprintf(stderr, "make_text_font: %s has no glyph for code %02Xh (U+%04X)\n", argv[1], code,
                         unsigned{CodePage437[code]});
            return 1;
        }
        out += "    {";
        for (int row = 0; row < GlyphRows; ++row) {
            const unsigned bits =
                found == font.glyphOf.end() ? 0u : font.glyphs[static_cast<std::size_t>(found->second * GlyphRows + row)];
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X,", bits);
            out += byte;
        }
        out += "},\n";
    }
    out += "};\n";
    std::ofstream output(argv[2], std::ios::binary);
    output << out;
    if (!output.flush()) {
        std::fprintf(stderr, "make_text_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
