#include "tests/dos/register_probes.h"

#include <cstdint>

#include "display/hardware.h"
#include "display/retrace.h"
#include "display/unchained_mode.h"
#include "display/vga_registers.h"

namespace {

constexpr std::uint16_t AttributePort = 0x3C0;
constexpr std::uint16_t AttributeReadPort = 0x3C1;
constexpr std::uint16_t SequencerPort = 0x3C4;
constexpr std::uint16_t PelMaskPort = 0x3C6;
constexpr std::uint16_t DacReadIndexPort = 0x3C7;
constexpr std::uint16_t DacWriteIndexPort = 0x3C8;
constexpr std::uint16_t DacDataPort = 0x3C9;
constexpr std::uint16_t MiscOutputReadPort = 0x3CC;
constexpr std::uint16_t GraphicsPort = 0x3CE;
constexpr std::uint16_t CrtcPort = 0x3D4;
constexpr std::uint16_t InputStatus1 = 0x3DA;

// The Attribute Controller's palette address source bit: set, the screen shows.
constexpr std::uint8_t PaletteSource = 0x20;
// Graphics Mode as the mode set leaves it: 256-colour shift, write mode 0.
constexpr std::uint8_t GraphicsModeDefault = 0x40;

constexpr std::uint16_t BytesPerRow = 80;
// The pattern covers 400 rows, twice the picture, so a moved start address
// and the split screen show different parts of it.
constexpr std::uint16_t PatternRows = 400;

void WriteIndexed(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
    WritePort16(port, static_cast<std::uint16_t>(value << 8 | index));
}

std::uint8_t ReadIndexed(std::uint16_t port, std::uint8_t index) {
    WritePort8(port, index);
    return ReadPort8(static_cast<std::uint16_t>(port + 1));
}

void WriteAttribute(std::uint8_t index, std::uint8_t value) {
    (void)ReadPort8(InputStatus1);  // the flip-flop to "index"
    WritePort8(AttributePort, static_cast<std::uint8_t>(index | PaletteSource));
    WritePort8(AttributePort, value);
}

std::uint8_t ReadAttribute(std::uint8_t index) {
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, static_cast<std::uint8_t>(index | PaletteSource));
    const std::uint8_t value = ReadPort8(AttributeReadPort);
    (void)ReadPort8(InputStatus1);
    return value;
}

std::uint16_t RowOffset(std::uint16_t row) { return static_cast<std::uint16_t>(row * BytesPerRow); }

// Pixel (x, y) of the pattern has colour 7x + 13y: every pixel differs from
// its neighbours, so a shift by one pixel or one row shows everywhere.
void DrawPattern(std::uint16_t firstRow, std::uint16_t rows) {
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteIndexed(SequencerPort, 0x02, static_cast<std::uint8_t>(1u << plane));
        for (std::uint16_t y = firstRow; y < firstRow + rows; ++y) {
            for (std::uint16_t column = 0; column < BytesPerRow; ++column) {
                const unsigned x = column * 4u + plane;
                WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(RowOffset(y) + column),
                              static_cast<std::uint8_t>(x * 7u + y * 13u));
            }
        }
    }
    WriteIndexed(SequencerPort, 0x02, 0x0F);
}

// A byte value as a row of eight 8 x 5 cells, bit 7 first: white for 1,
// blue for 0, 6 rows apart.
void DrawBits(std::uint16_t row, std::uint16_t column, std::uint8_t value) {
    for (std::uint16_t y = 0; y < 5; ++y) {
        for (unsigned bit = 0; bit < 8; ++bit) {
            const std::uint8_t colour = (value >> (7 - bit) & 1u) != 0 ? 15 : 1;
            const auto offset = static_cast<std::uint16_t>(RowOffset(static_cast<std::uint16_t>(row * 6 + 4 + y)) +
                                                           column + bit * 2);
            WriteAreaByte(DisplayMemory, offset, colour);
            WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(offset + 1), colour);
        }
    }
}

void DrawValues(const std::uint8_t* values, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        DrawBits(static_cast<std::uint16_t>(i % 32), static_cast<std::uint16_t>(i / 32 * 40 + 4), values[i]);
    }
}

// Register reads a program might make, after writes that give the
// registers values the mode set did not.
void ProbeRegisterReads() {
    std::uint8_t values[40];
    unsigned count = 0;
    // Sequencer: the index, then Clocking Mode, Map Mask, Character Map
    // Select, Memory Mode, then the Map Mask after a write.
    WritePort8(SequencerPort, 0x03);
    values[count++] = ReadPort8(SequencerPort);
    for (std::uint8_t index = 1; index <= 4; ++index) {
        values[count++] = ReadIndexed(SequencerPort, index);
    }
    WriteIndexed(SequencerPort, 0x02, 0x0A);
    values[count++] = ReadIndexed(SequencerPort, 0x02);
    WriteIndexed(SequencerPort, 0x02, 0x0F);
    // CRTC: the index, Offset, Mode Control, Overflow, Line Compare after a
    // write, Vertical Retrace End.
    WritePort8(CrtcPort, 0x13);
    values[count++] = ReadPort8(CrtcPort);
    values[count++] = ReadIndexed(CrtcPort, 0x13);
    values[count++] = ReadIndexed(CrtcPort, 0x17);
    values[count++] = ReadIndexed(CrtcPort, 0x07);
    WriteIndexed(CrtcPort, 0x18, 0xA5);
    values[count++] = ReadIndexed(CrtcPort, 0x18);
    WriteIndexed(CrtcPort, 0x18, 0xFF);
    values[count++] = ReadIndexed(CrtcPort, 0x11);
    // Graphics Controller: the index, Mode, Miscellaneous, then Set/Reset
    // and Read Map Select after writes with bits they do not keep, then the
    // Bit Mask after a write.
    WritePort8(GraphicsPort, 0x06);
    values[count++] = ReadPort8(GraphicsPort);
    values[count++] = ReadIndexed(GraphicsPort, 0x05);
    values[count++] = ReadIndexed(GraphicsPort, 0x06);
    WriteIndexed(GraphicsPort, 0x00, 0xF5);
    values[count++] = ReadIndexed(GraphicsPort, 0x00);
    WriteIndexed(GraphicsPort, 0x00, 0x00);
    WriteIndexed(GraphicsPort, 0x04, 0x07);
    values[count++] = ReadIndexed(GraphicsPort, 0x04);
    WriteIndexed(GraphicsPort, 0x04, 0x00);
    WriteIndexed(GraphicsPort, 0x08, 0x3C);
    values[count++] = ReadIndexed(GraphicsPort, 0x08);
    WriteIndexed(GraphicsPort, 0x08, 0xFF);
    // Miscellaneous Output.
    values[count++] = ReadPort8(MiscOutputReadPort);
    // DAC: an entry written, then read back through its own index, with the
    // upper two bits of each value lost; the state after the reads, and
    // after a write index.
    WritePort8(DacWriteIndexPort, 0x40);
    WritePort8(DacDataPort, 0x11);
    WritePort8(DacDataPort, 0xE2);
    WritePort8(DacDataPort, 0x33);
    WritePort8(DacReadIndexPort, 0x40);
    values[count++] = ReadPort8(DacDataPort);
    values[count++] = ReadPort8(DacDataPort);
    values[count++] = ReadPort8(DacDataPort);
    values[count++] = ReadPort8(DacReadIndexPort);
    WritePort8(DacWriteIndexPort, 0x40);
    values[count++] = ReadPort8(DacReadIndexPort);
    for (int component = 0; component < 3; ++component) {
        WritePort8(DacDataPort, 0);  // entry 40h black again, as the default
    }
    // PEL mask: as the mode set left it, then after a write.
    values[count++] = ReadPort8(PelMaskPort);
    WritePort8(PelMaskPort, 0xF0);
    values[count++] = ReadPort8(PelMaskPort);
    WritePort8(PelMaskPort, 0xFF);
    // Attribute Controller: the index with its source bit, Mode Control,
    // Colour Plane Enable, a palette register.
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, 0x30);
    values[count++] = ReadPort8(AttributePort);
    values[count++] = ReadPort8(AttributeReadPort);
    values[count++] = ReadAttribute(0x12);
    values[count++] = ReadAttribute(0x05);
    // The flip-flop: after an index and a value, the next write is an index
    // again; a read of 3DAh in between sends it back to "index" too, so
    // 32h lands as an index rather than as the overscan colour.
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, 0x31);
    WritePort8(AttributePort, 0x05);
    WritePort8(AttributePort, 0x31);
    values[count++] = ReadPort8(AttributeReadPort);
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, 0x31);
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, 0x32);
    values[count++] = ReadPort8(AttributePort);
    values[count++] = ReadAttribute(0x11);
    WriteAttribute(0x11, 0x00);
    DrawValues(values, count);
}

// The reads DOSBox answers otherwise than the register documentation: the
// Sequencer's Reset register, Overflow after a write under the CRTC's
// protect bit (which spares its Line Compare bit), and the DAC's address
// (3C8h) after an entry was read, which a single address register leaves at
// the read index + 2.
void ProbeRegisterReadsDosBoxGetsWrong() {
    std::uint8_t values[3];
    values[0] = ReadIndexed(SequencerPort, 0x00);
    WriteIndexed(CrtcPort, 0x07, 0x00);
    values[1] = ReadIndexed(CrtcPort, 0x07);
    WriteIndexed(CrtcPort, 0x07, 0x1F);
    WritePort8(DacReadIndexPort, 0x40);
    for (int component = 0; component < 3; ++component) {
        (void)ReadPort8(DacDataPort);
    }
    values[2] = ReadPort8(DacWriteIndexPort);
    DrawValues(values, 3);
}

void ProbeSplitScreen(bool panningCompatibility, std::uint8_t lineCompare) {
    DrawPattern(0, PatternRows);
    // The top shows from row 100; below scan line A1h, the second of
    // picture row 80, the picture restarts at offset 0. Overflow (write-protected but for this
    // bit) carries bit 8, Maximum Scan Line bit 9: both cleared here.
    WriteIndexed(CrtcPort, 0x0C, static_cast<std::uint8_t>(RowOffset(100) >> 8));
    WriteIndexed(CrtcPort, 0x0D, static_cast<std::uint8_t>(RowOffset(100) & 0xFF));
    WriteIndexed(CrtcPort, 0x07, 0x00);
    WriteIndexed(CrtcPort, 0x09, 0x01);
    WriteIndexed(CrtcPort, 0x18, lineCompare);
    if (panningCompatibility) {
        WriteAttribute(0x10, 0x61);
        WriteAttribute(0x13, 0x04);
    }
}

void ProbePelMask() {
    // 16 x 16 blocks of 20 x 12 pixels: every colour once.
    for (std::uint16_t y = 0; y < 192; ++y) {
        for (std::uint16_t column = 0; column < BytesPerRow; ++column) {
            WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(RowOffset(y) + column),
                          static_cast<std::uint8_t>(y / 12 * 16 + column / 5));
        }
    }
    WritePort8(PelMaskPort, 0x6C);
}

void ProbeScreenOff() {
    DrawPattern(0, PatternRows);
    WriteIndexed(SequencerPort, 0x01, static_cast<std::uint8_t>(ReadIndexed(SequencerPort, 0x01) | 0x20));
}

void ProbePaletteSourceClear() {
    DrawPattern(0, PatternRows);
    WriteAttribute(0x11, 0x28);
    (void)ReadPort8(InputStatus1);
    WritePort8(AttributePort, 0x00);
}

void ProbePanning(std::uint8_t startAddress, std::uint8_t presetRowScan, std::uint8_t pixelPanning) {
    DrawPattern(0, PatternRows);
    WriteIndexed(CrtcPort, 0x0D, startAddress);
    WriteIndexed(CrtcPort, 0x08, presetRowScan);
    WriteAttribute(0x13, pixelPanning);
}

struct GraphicsSetting {
    std::uint8_t index;
    std::uint8_t value;
};

// Rows 0-99 hold the pattern; each data-path probe then sets the Graphics
// Controller and writes rows 100-199 one byte at a time, the latches loaded
// from the byte 100 rows above.
template <unsigned Count, typename WriteByte>
void ThroughTheLatches(const GraphicsSetting (&settings)[Count], WriteByte writeByte) {
    DrawPattern(0, 100);
    for (const GraphicsSetting& setting : settings) {
        WriteIndexed(GraphicsPort, setting.index, setting.value);
    }
    for (std::uint16_t offset = RowOffset(100); offset < RowOffset(200); ++offset) {
        (void)ReadAreaByte(DisplayMemory, static_cast<std::uint16_t>(offset - RowOffset(100)));
        WriteAreaByte(DisplayMemory, offset, writeByte(offset));
    }
    // Back to the mode set's write mode 0 without set/reset, rotation or mask.
    const GraphicsSetting defaults[] = {{0x00, 0x00}, {0x01, 0x00}, {0x03, 0x00}, {0x05, GraphicsModeDefault},
                                        {0x08, 0xFF}};
    for (const GraphicsSetting& setting : defaults) {
        WriteIndexed(GraphicsPort, setting.index, setting.value);
    }
}

void ProbeWriteMode1() {
    const GraphicsSetting settings[] = {{0x05, GraphicsModeDefault | 1}};
    ThroughTheLatches(settings, [](std::uint16_t) { return std::uint8_t{0}; });
}

void ProbeWriteMode2() {
    // XOR with the latches, under a bit mask.
    const GraphicsSetting settings[] = {{0x03, 0x18}, {0x08, 0x3C}, {0x05, GraphicsModeDefault | 2}};
    ThroughTheLatches(settings, [](std::uint16_t offset) { return static_cast<std::uint8_t>(offset / 7); });
}

void ProbeWriteMode3() {
    // Set/Reset colour 5, OR with the latches, the CPU byte rotated right by 3.
    const GraphicsSetting settings[] = {{0x00, 0x05}, {0x03, 0x13}, {0x08, 0xF3}, {0x05, GraphicsModeDefault | 3}};
    ThroughTheLatches(settings, [](std::uint16_t offset) { return static_cast<std::uint8_t>(offset * 5); });
}

void ProbeWriteMode0() {
    // Set/Reset in planes 0 and 2, AND with the latches, rotated right by 2.
    const GraphicsSetting settings[] = {{0x00, 0x04}, {0x01, 0x05}, {0x03, 0x0A}, {0x08, 0xCF}};
    ThroughTheLatches(settings, [](std::uint16_t offset) { return static_cast<std::uint8_t>(offset * 3); });
}

void ProbeColourCompare() {
    DrawPattern(0, 100);
    WriteIndexed(GraphicsPort, 0x02, 0x05);
    WriteIndexed(GraphicsPort, 0x07, 0x07);
    std::uint8_t row[BytesPerRow];
    for (std::uint16_t y = 0; y < 100; ++y) {
        WriteIndexed(GraphicsPort, 0x05, GraphicsModeDefault | 0x08);
        for (std::uint16_t column = 0; column < BytesPerRow; ++column) {
            row[column] = ReadAreaByte(DisplayMemory, static_cast<std::uint16_t>(RowOffset(y) + column));
        }
        WriteIndexed(GraphicsPort, 0x05, GraphicsModeDefault);
        for (std::uint16_t column = 0; column < BytesPerRow; ++column) {
            WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(RowOffset(static_cast<std::uint16_t>(100 + y)) + column),
                          row[column]);
        }
    }
}

// Text mode as the mode set leaves it, with the teletype's text and every
// attribute. The cursor and blinking are turned off, so the picture does not
// depend on the refresh it is taken at.
void ProbeTextScreen() {
    SetVideoMode(VideoModeText80x25);
    WriteIndexed(CrtcPort, 0x0A, 0x20);  // no cursor
    WriteAttribute(0x10, 0x04);          // line graphics on, bit 7 a bright background
    // Characters whose glyphs our font and the IBM VGA's share (half of the
    // 256 differ: the model's font is another, a console font of Debian's).
    static const char text[] = "Probe: abcdef ghijkl 123 \xDB\xC4\xC5\xB3\xB1 HIJKL\r\n";
    WriteStandardOutput(text, sizeof text - 1);
    // The text buffer at A000h instead of B800h: odd/even addressing puts
    // the characters in plane 0 and the attributes in plane 1.
    WriteIndexed(GraphicsPort, 0x06, 0x06);
    constexpr std::uint8_t Glyphs[] = {0xDB, 0xC4, 'H'};
    for (unsigned attribute = 0; attribute < 256; ++attribute) {
        for (unsigned glyph = 0; glyph < sizeof Glyphs; ++glyph) {
            const unsigned cell = (3 + attribute / 16) * 80 + (attribute % 16) * 4 + glyph;
            WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(2 * cell), Glyphs[glyph]);
            WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(2 * cell + 1), static_cast<std::uint8_t>(attribute));
        }
    }
    WriteIndexed(GraphicsPort, 0x06, 0x0E);
}

// Input Status #1 bit 0: display disabled, in each line's blanking.
constexpr std::uint8_t DisplayDisabledBit = 0x01;
constexpr std::uint8_t EscMake = 0x01;


// Text cells written through the A000h window, where odd/even addressing
// puts the characters in plane 0 and the attributes in plane 1, with the
// cursor off so the picture does not depend on the refresh it is taken at.
void PutTextCell(unsigned cell, std::uint8_t character, std::uint8_t attribute) {
    WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(2 * cell), character);
    WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(2 * cell + 1), attribute);
}

void BeginTextProbe() {
    SetVideoMode(VideoModeText80x25);
    WriteIndexed(CrtcPort, 0x0A, 0x20);  // no cursor
    WriteIndexed(GraphicsPort, 0x06, 0x06);
}

void EndTextProbe() { WriteIndexed(GraphicsPort, 0x06, 0x0E); }

// Every character code, 16 to a row two cells apart, light grey on black.
void ProbeFont() {
    BeginTextProbe();
    WriteAttribute(0x10, 0x04);  // line graphics on, no blinking
    for (unsigned code = 0; code < 256; ++code) {
        PutTextCell((4 + code / 16) * 80 + 8 + (code % 16) * 4, static_cast<std::uint8_t>(code), 0x07);
    }
    EndTextProbe();
}

// Each row of the buffer names itself: two letters and a colour of its own,
// the rest of the row a run of letters (no digits: the '0' is one of the
// few glyphs the model's font draws otherwise than DOSBox's).
void FillTextRows() {
    for (unsigned row = 0; row < 50; ++row) {
        const auto attribute = static_cast<std::uint8_t>(0x10 * (row % 7 + 1) | 0x0F);
        for (unsigned column = 0; column < 80; ++column) {
            std::uint8_t character = static_cast<std::uint8_t>('A' + (row + column) % 26);
            if (column == 0) character = static_cast<std::uint8_t>('a' + row / 26);
            if (column == 1) character = static_cast<std::uint8_t>('A' + row % 26);
            PutTextCell(row * 80 + column, character, attribute);
        }
    }
}

// The text screen split: from row 5 above line 191 (Line Compare with its
// bits 8 and 9 cleared), from offset 0 below it.
void ProbeTextSplitScreen() {
    BeginTextProbe();
    WriteAttribute(0x10, 0x04);
    FillTextRows();
    EndTextProbe();
    WriteIndexed(CrtcPort, 0x0C, 0x01);  // 400 cells: row 5
    WriteIndexed(CrtcPort, 0x0D, 0x90);
    WriteIndexed(CrtcPort, 0x07, 0x0F);
    WriteIndexed(CrtcPort, 0x09, 0x0F);
    WriteIndexed(CrtcPort, 0x18, 0xBF);
}

// Preset Row Scan 5: the text 5 scan lines higher.
void ProbePresetRowScan() {
    BeginTextProbe();
    WriteAttribute(0x10, 0x04);
    FillTextRows();
    EndTextProbe();
    WriteIndexed(CrtcPort, 0x08, 0x05);
}

// Plane 3 written in mode 13h, then the mode set to text: its bytes read
// back through Read Map Select and shown as the characters of 16 rows.
void ProbeTextModeSetKeepsPlane3() {
    InitUnchainedMode();
    WriteIndexed(SequencerPort, 0x02, 0x08);
    for (std::uint16_t offset = 0; offset < 0x8000; ++offset) {
        WriteAreaByte(DisplayMemory, offset, static_cast<std::uint8_t>(offset * 7 + 0x41));
    }
    SetVideoMode(VideoModeText80x25);
    WriteIndexed(CrtcPort, 0x0A, 0x20);
    // Plain planar reads of plane 3 at A000h.
    WriteIndexed(SequencerPort, 0x04, 0x06);
    WriteIndexed(GraphicsPort, 0x05, 0x00);
    WriteIndexed(GraphicsPort, 0x06, 0x04);
    WriteIndexed(GraphicsPort, 0x04, 0x03);
    std::uint8_t values[16 * 64];
    for (std::uint16_t i = 0; i < sizeof values; ++i) {
        values[i] = ReadAreaByte(DisplayMemory, static_cast<std::uint16_t>(i * 31 + 1));
    }
    // Back to the text mode's odd/even addressing, at A000h for the writes.
    WriteIndexed(GraphicsPort, 0x04, 0x00);
    WriteIndexed(SequencerPort, 0x04, 0x02);
    WriteIndexed(GraphicsPort, 0x05, 0x10);
    WriteIndexed(GraphicsPort, 0x06, 0x06);
    for (unsigned i = 0; i < sizeof values; ++i) {
        PutTextCell((4 + i / 64) * 80 + 8 + i % 64, values[i], 0x1F);
    }
    EndTextProbe();
}

// A 16-colour mode with pixel (x, y) in colour (x / 3 + y) mod 16, drawn a
// plane at a time through the Map Mask.
void ProbeSixteenColours(std::uint8_t mode, unsigned width, unsigned height) {
    SetVideoMode(mode);
    const unsigned bytesPerRow = width / 8;
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteIndexed(SequencerPort, 0x02, static_cast<std::uint8_t>(1u << plane));
        for (unsigned y = 0; y < height; ++y) {
            for (unsigned column = 0; column < bytesPerRow; ++column) {
                std::uint8_t bits = 0;
                for (unsigned pixel = 0; pixel < 8; ++pixel) {
                    const unsigned colour = ((column * 8 + pixel) / 3 + y) % 16;
                    bits = static_cast<std::uint8_t>(bits | ((colour >> plane & 1u) << (7 - pixel)));
                }
                WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(y * bytesPerRow + column), bits);
            }
        }
    }
    WriteIndexed(SequencerPort, 0x02, 0x0F);
}

// Mode 13h unchained, its CRTC reprogrammed for another layout: byte
// addressing, `crtc` from index 0, with the Miscellaneous Output's clock
// and sync polarities behind a Sequencer reset.
void Reprogram(std::uint8_t miscOutput, const std::uint8_t (&crtc)[0x18]) {
    InitUnchainedMode();
    WriteIndexed(SequencerPort, 0x00, 0x01);
    WritePort8(0x3C2, miscOutput);
    WriteIndexed(SequencerPort, 0x00, 0x03);
    WriteIndexed(CrtcPort, 0x11, static_cast<std::uint8_t>(ReadIndexed(CrtcPort, 0x11) & 0x7F));
    for (std::uint8_t index = 0; index < sizeof crtc; ++index) {
        WriteIndexed(CrtcPort, index, crtc[index]);
    }
}

// Rows of `width` pixels, pixel (x, y) in colour x + 3y.
void DrawRows(unsigned width, unsigned rows) {
    const unsigned bytesPerRow = width / 4;
    for (std::uint8_t plane = 0; plane < 4; ++plane) {
        WriteIndexed(SequencerPort, 0x02, static_cast<std::uint8_t>(1u << plane));
        for (unsigned y = 0; y < rows; ++y) {
            for (unsigned column = 0; column < bytesPerRow; ++column) {
                WriteAreaByte(DisplayMemory, static_cast<std::uint16_t>(y * bytesPerRow + column),
                              static_cast<std::uint8_t>(column * 4 + plane + 3 * y));
            }
        }
    }
    WriteIndexed(SequencerPort, 0x02, 0x0F);
}

// 320 x 240: 480 lines, each row drawn twice.
void Probe320By240() {
    const std::uint8_t crtc[0x18] = {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0D, 0x3E, 0x00, 0x41, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0xEA, 0xAC, 0xDF, 0x28, 0x00, 0xE7, 0x06, 0xE3};
    Reprogram(0xE3, crtc);
    DrawRows(320, 240);
}

// 360 x 480: 90 character clocks on the 28 MHz clock, a row a line.
void Probe360By480() {
    const std::uint8_t crtc[0x18] = {0x6B, 0x59, 0x5A, 0x8E, 0x5E, 0x8A, 0x0D, 0x3E, 0x00, 0x40, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0xEA, 0xAC, 0xDF, 0x2D, 0x00, 0xE7, 0x06, 0xE3};
    Reprogram(0xE7, crtc);
    DrawRows(360, 480);
}

// Mode 13h's 400 lines, each a row of its own (Maximum Scan Line 40h).
void ProbeFourHundredLines() {
    InitUnchainedMode();
    DrawPattern(0, PatternRows);
    WriteIndexed(CrtcPort, 0x09, 0x40);
}
}  // namespace

std::uint16_t CountLineEndsOfARefresh() {
    std::uint8_t before = ReadPort8(InputStatus1);
    while ((before & VerticalRetraceBit) != 0) {
        before = ReadPort8(InputStatus1);
    }
    std::uint16_t lineEnds = 0;
    for (;;) {
        const std::uint8_t status = ReadPort8(InputStatus1);
        if ((status & VerticalRetraceBit) != 0) {
            return lineEnds;
        }
        if ((status & ~before & DisplayDisabledBit) != 0) {
            ++lineEnds;
        }
        before = status;
    }
}

namespace {

// The picture rows of two refreshes in a row, counted from the line ends a
// loop sees (two a row in mode 13h), from the second retrace after the mode
// set: an emulator may restart its frame when the CRTC is programmed, and cut
// the first one short. Rows, not lines: DOSBox takes bit 0 from the blanking
// registers, whose blanking ends two characters before the line does, so a
// loop may see one short extra low at the end of the picture.
void ProbeLineEnds() {
    WaitRetrace();
    WaitRetrace();
    const std::uint8_t first = static_cast<std::uint8_t>(CountLineEndsOfARefresh() / 2);
    const std::uint8_t second = static_cast<std::uint8_t>(CountLineEndsOfARefresh() / 2);
    const std::uint8_t values[] = {first, second};
    DrawValues(values, sizeof values);
}

void WriteStartAddress(std::uint16_t address) {
    WriteIndexed(CrtcPort, 0x0C, static_cast<std::uint8_t>(address >> 8));
    WriteIndexed(CrtcPort, 0x0D, static_cast<std::uint8_t>(address & 0xFF));
}

// Every refresh: start address 0 after the retrace, then, once the beam has
// ended 200 lines (a raster loop, an OUT each line), the pattern's row 50.
// Taken once a frame, the second never shows: the pattern stands whole from
// its row 0. Until Esc is pressed: port 60h may still hold the Esc that ended
// the probe before, so a press counts only after another byte was seen.
void ProbeStartAddressOnceAFrame() {
    DrawPattern(0, PatternRows);
    bool escWouldBeNew = false;
    for (;;) {
        WaitRetrace();
        WriteStartAddress(0);
        for (int line = 0; line < 200; ++line) {
            while ((ReadPort8(InputStatus1) & DisplayDisabledBit) != 0) {
            }
            while ((ReadPort8(InputStatus1) & DisplayDisabledBit) == 0) {
            }
            WritePort8(CrtcPort, 0x0D);
        }
        WriteStartAddress(RowOffset(50));
        if (ReadScanByte() != EscMake) {
            escWouldBeNew = true;
        } else if (escWouldBeNew) {
            return;
        }
    }
}

}  // namespace

bool RegisterProbeRunsUntilEsc(char letter) { return letter == 'G'; }

bool DrawRegisterProbe(char letter) {
    switch (letter) {
        case 'R': InitUnchainedMode(); ProbeRegisterReads(); return true;
        case 'Q': InitUnchainedMode(); ProbeRegisterReadsDosBoxGetsWrong(); return true;
        case 'S': InitUnchainedMode(); ProbeSplitScreen(false, 0xA1); return true;
        case 'J': InitUnchainedMode(); ProbeSplitScreen(false, 0xA0); return true;
        case 'K': InitUnchainedMode(); ProbeSplitScreen(true, 0xA1); return true;
        case 'M': InitUnchainedMode(); ProbePelMask(); return true;
        case 'O': InitUnchainedMode(); ProbeScreenOff(); return true;
        case 'A': InitUnchainedMode(); ProbePaletteSourceClear(); return true;
        case 'H': InitUnchainedMode(); ProbePanning(0x01, 0x00, 0x04); return true;
        case 'B': InitUnchainedMode(); ProbePanning(0x00, 0x20, 0x02); return true;
        case '1': InitUnchainedMode(); ProbeWriteMode1(); return true;
        case '2': InitUnchainedMode(); ProbeWriteMode2(); return true;
        case '3': InitUnchainedMode(); ProbeWriteMode3(); return true;
        case '0': InitUnchainedMode(); ProbeWriteMode0(); return true;
        case 'C': InitUnchainedMode(); ProbeColourCompare(); return true;
        case 'T': ProbeTextScreen(); return true;
        case 'F': ProbeFont(); return true;
        case 'L': ProbeTextSplitScreen(); return true;
        case 'P': ProbePresetRowScan(); return true;
        case 'Z': ProbeTextModeSetKeepsPlane3(); return true;
        case 'D': ProbeSixteenColours(0x0D, 320, 200); return true;
        case 'E': ProbeSixteenColours(0x0E, 640, 200); return true;
        case 'X': ProbeSixteenColours(0x10, 640, 350); return true;
        case 'Y': ProbeSixteenColours(0x12, 640, 480); return true;
        case 'U': Probe320By240(); return true;
        case 'W': Probe360By480(); return true;
        case 'V': ProbeFourHundredLines(); return true;
        case 'N': InitUnchainedMode(); ProbeLineEnds(); return true;
        case 'G': InitUnchainedMode(); ProbeStartAddressOnceAFrame(); return true;
        default: return false;
    }
}
