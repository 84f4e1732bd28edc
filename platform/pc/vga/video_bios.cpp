#include "platform/pc/vga/video_bios.h"

#include <cstring>

#include "platform/pc/vga/text_font.h"

namespace {

struct ModeTable {
    std::uint8_t miscOutput;
    std::uint8_t sequencer[5];
    std::uint8_t crtc[CrtcRegisterCount];
    std::uint8_t graphics[9];
    std::uint8_t attribute[AttributeRegisterCount];
};

constexpr ModeTable Mode13h{
    0x63,
    {0x03, 0x01, 0x0F, 0x00, 0x0E},
    {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x05, 0x0F, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
     0x41, 0x00, 0x0F, 0x00, 0x00},
};

constexpr ModeTable Mode03h{
    0x67,
    {0x03, 0x00, 0x03, 0x00, 0x02},
    {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
     0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x0E, 0x00, 0xFF},
    {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
     0x0C, 0x00, 0x0F, 0x08, 0x00},
};

// The 16-colour modes, as the standard VGA tables set them: planar memory
// at A000h, Graphics Mode 00h (4-bit pixels through the palette). 0Dh is
// 320 x 200 on a halved dot clock and 0Eh 640 x 200, both double-scanned
// with the CGA's 16 colours in the palette registers; 10h is 640 x 350 and
// 12h 640 x 480, with the EGA's palette.
constexpr std::uint8_t PlanarSequencer[5] = {0x03, 0x01, 0x0F, 0x00, 0x06};
constexpr std::uint8_t PlanarGraphics[9] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
constexpr std::uint8_t CgaPalette[AttributeRegisterCount] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17,
    0x01, 0x00, 0x0F, 0x00, 0x00};
constexpr std::uint8_t EgaPalette[AttributeRegisterCount] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x01, 0x00, 0x0F, 0x00, 0x00};

struct PlanarMode {
    std::uint8_t mode;
    std::uint8_t miscOutput;
    std::uint8_t clockingMode;
    std::uint8_t crtc[CrtcRegisterCount];
    bool cgaColours;  // the 200-line modes
};

constexpr PlanarMode PlanarModes[] = {
    {0x0D, 0x63, 0x09,
     {0x2D, 0x27, 0x28, 0x90, 0x2B, 0x80, 0xBF, 0x1F, 0x00, 0xC0, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x14, 0x00, 0x96, 0xB9, 0xE3, 0xFF},
     true},
    {0x0E, 0x63, 0x01,
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0xC0, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x00, 0x96, 0xB9, 0xE3, 0xFF},
     true},
    {0x10, 0xA3, 0x01,
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x83, 0x85, 0x5D, 0x28, 0x0F, 0x63, 0xBA, 0xE3, 0xFF},
     false},
    {0x12, 0xE3, 0x01,
     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0x0B, 0x3E, 0x00, 0x40, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0xEA, 0x8C, 0xDF, 0x28, 0x00, 0xE7, 0x04, 0xE3, 0xFF},
     false},
};

const PlanarMode* PlanarModeOf(std::uint8_t mode) {
    for (const PlanarMode& planar : PlanarModes) {
        if (planar.mode == mode) {
            return &planar;
        }
    }
    return nullptr;
}

ModeTable TableOf(const PlanarMode& planar) {
    ModeTable table{};
    table.miscOutput = planar.miscOutput;
    std::memcpy(table.sequencer, PlanarSequencer, sizeof table.sequencer);
    table.sequencer[1] = planar.clockingMode;
    std::memcpy(table.crtc, planar.crtc, sizeof table.crtc);
    std::memcpy(table.graphics, PlanarGraphics, sizeof table.graphics);
    std::memcpy(table.attribute, planar.cgaColours ? CgaPalette : EgaPalette, sizeof table.attribute);
    return table;
}

void Program(VgaAdapter& vga, const ModeTable& table) {
    vga.miscOutput = table.miscOutput;
    for (std::uint8_t i = 0; i < 5; ++i) {
        vga.sequencer.index = i;
        WriteSequencerData(vga.sequencer, table.sequencer[i]);
    }
    LoadCrtcRegisters(vga.crtc, table.crtc);
    for (std::uint8_t i = 0; i < 9; ++i) {
        vga.graphics.index = i;
        WriteGraphicsData(vga.graphics, table.graphics[i]);
    }
    LoadAttributeRegisters(vga.attribute, table.attribute);
    vga.dac.pelMask = 0xFF;
}

void SetEntry(Dac& dac, unsigned index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    dac.entries[index] = {red, green, blue};
}

// 24 hues around the colour wheel from five levels: blue to magenta to red to
// yellow to green to cyan and back to blue, each step raising or lowering one
// component through the levels.
void SetHueRing(Dac& dac, unsigned first, const std::uint8_t (&level)[5]) {
    const std::uint8_t lo = level[0];
    const std::uint8_t hi = level[4];
    unsigned entry = first;
    for (int i = 0; i < 5; ++i) SetEntry(dac, entry++, level[i], lo, hi);
    for (int i = 3; i >= 0; --i) SetEntry(dac, entry++, hi, lo, level[i]);
    for (int i = 1; i < 5; ++i) SetEntry(dac, entry++, hi, level[i], lo);
    for (int i = 3; i >= 0; --i) SetEntry(dac, entry++, level[i], hi, lo);
    for (int i = 1; i < 5; ++i) SetEntry(dac, entry++, lo, hi, level[i]);
    for (int i = 3; i >= 1; --i) SetEntry(dac, entry++, lo, level[i], hi);
}

// The text buffer: 80 x 25 cells of a character (plane 0) and its attribute
// (plane 1) at even plane offsets, as odd/even addressing stores them.
constexpr unsigned TextColumns = 80;
constexpr unsigned TextRows = 25;
constexpr unsigned TextBufferCells = 0x4000;  // the whole 32 KB window at B8000h
constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t LightGreyOnBlack = 0x07;
// Plane 2 holds a character's font rows at 32 bytes a character.
constexpr unsigned FontBytesPerCharacter = 32;

void FillTextCell(VgaAdapter& vga, unsigned cell, std::uint8_t character, std::uint8_t attribute) {
    const auto offset = static_cast<std::uint16_t>(2 * cell);
    SetPlaneByte(vga, 0, offset, character);
    SetPlaneByte(vga, 1, offset, attribute);
}

void LoadTextFont(VgaAdapter& vga) {
    for (unsigned code = 0; code < 256; ++code) {
        for (unsigned row = 0; row < FontBytesPerCharacter; ++row) {
            const std::uint8_t bits = row < TextFontRows ? TextFont[code][row] : 0;
            SetPlaneByte(vga, 2, static_cast<std::uint16_t>(code * FontBytesPerCharacter + row), bits);
        }
    }
}

// The BIOS keeps the hardware cursor where its own cursor is, on page 0.
void PlaceCursor(VgaAdapter& vga, const BiosVideoState& bios) {
    const unsigned location = bios.cursorRow * TextColumns + bios.cursorColumn;
    vga.crtc.cursorLocationHigh = static_cast<std::uint8_t>(location >> 8);
    vga.crtc.cursorLocationLow = static_cast<std::uint8_t>(location);
}

// Every row up by one; the new bottom row blank in the attribute of the cell
// the cursor is on, as the teletype output scrolls.
void ScrollUp(VgaAdapter& vga, const BiosVideoState& bios) {
    const unsigned cursorCell = bios.cursorRow * TextColumns + bios.cursorColumn;
    const std::uint8_t attribute = PlaneByte(vga, 1, static_cast<std::uint16_t>(2 * cursorCell));
    // Planes 0 and 1 only: plane 2 holds the font at the same offsets.
    constexpr std::uint32_t TextLanes = 0x0000FFFFu;
    for (unsigned cell = 0; cell + TextColumns < TextRows * TextColumns; ++cell) {
        std::uint32_t& to = vga.cells[2 * cell];
        to = (to & ~TextLanes) | (vga.cells[2 * (cell + TextColumns)] & TextLanes);
    }
    for (unsigned column = 0; column < TextColumns; ++column) {
        FillTextCell(vga, (TextRows - 1) * TextColumns + column, Blank, attribute);
    }
}

// The 200-line modes' 64 entries: the CGA's 16 colours, bits 0-2 blue, green
// and red, bit 4 the intensity (the others repeat them), dark yellow made
// brown.
void LoadCgaColourTable(Dac& dac) {
    for (unsigned i = 0; i < 64; ++i) {
        const unsigned intensity = (i >> 4 & 1u) * 21u;
        const auto level = [&](unsigned bit) { return static_cast<std::uint8_t>((i >> bit & 1u) * 42u + intensity); };
        const bool brown = (i & 0x17u) == 0x06u;
        SetEntry(dac, i, level(2), brown ? std::uint8_t{21} : level(1), level(0));
    }
}

// The 64 colours of the 16-colour modes: entry bits 0-2 give blue, green
// and red two thirds of full, bits 3-5 the same one third, so the palette
// registers reach the EGA's 64.
void LoadSixtyFourColourTable(Dac& dac) {
    for (unsigned i = 0; i < 64; ++i) {
        const auto level = [i](unsigned twoThirds, unsigned oneThird) {
            return static_cast<std::uint8_t>((i >> twoThirds & 1u) * 42u + (i >> oneThird & 1u) * 21u);
        };
        SetEntry(dac, i, level(2, 5), level(1, 4), level(0, 3));
    }
}

}  // namespace

void LoadDefaultDacTable(Dac& dac) {
    constexpr std::uint8_t Ega[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    for (unsigned i = 0; i < 16; ++i) {
        SetEntry(dac, i, Ega[i][0], Ega[i][1], Ega[i][2]);
    }
    constexpr std::uint8_t Greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (unsigned i = 0; i < 16; ++i) {
        SetEntry(dac, 16 + i, Greys[i], Greys[i], Greys[i]);
    }
    constexpr std::uint8_t Levels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    for (unsigned ring = 0; ring < 9; ++ring) {
        SetHueRing(dac, 32 + 24 * ring, Levels[ring]);
    }
    for (unsigned i = 248; i < 256; ++i) {
        SetEntry(dac, i, 0, 0, 0);
    }
    dac.writeIndex = 0;
    dac.component = 0;
}

void BiosSetVideoMode(VgaAdapter& vga, BiosVideoState& bios, std::uint8_t mode) {
    const std::uint8_t number = mode & 0x7F;
    const PlanarMode* planar = PlanarModeOf(number);
    if (number == 0x13) {
        Program(vga, Mode13h);
        LoadDefaultDacTable(vga.dac);
    } else if (number == 0x03) {
        Program(vga, Mode03h);
        LoadSixtyFourColourTable(vga.dac);
    } else if (planar != nullptr) {
        Program(vga, TableOf(*planar));
        if (planar->cgaColours) {
            LoadCgaColourTable(vga.dac);
        } else {
            LoadSixtyFourColourTable(vga.dac);
        }
    } else {
        return;
    }
    // Bit 7 of the mode asks the BIOS to keep display memory.
    const bool clear = (mode & 0x80) == 0;
    bios.mode = number;
    bios.cursorRow = 0;
    bios.cursorColumn = 0;
    if (bios.mode != 0x03) {
        if (clear) {
            std::memset(vga.cells, 0, sizeof vga.cells);
        }
        return;
    }
    // Text: the blanks go through B800h to planes 0 and 1, the font to
    // plane 2; plane 3 is left as it was.
    for (unsigned cell = 0; clear && cell < TextBufferCells; ++cell) {
        FillTextCell(vga, cell, Blank, LightGreyOnBlack);
    }
    LoadTextFont(vga);
    PlaceCursor(vga, bios);
}

void BiosTeletypeOutput(VgaAdapter& vga, BiosVideoState& bios, std::uint8_t character) {
    if (bios.mode != 0x03) {
        return;
    }
    switch (character) {
        case '\a': return;  // the bell sounds; nothing is written
        case '\b':
            if (bios.cursorColumn > 0) --bios.cursorColumn;
            break;
        case '\r': bios.cursorColumn = 0; break;
        case '\n': ++bios.cursorRow; break;
        default: {
            const unsigned cell = bios.cursorRow * TextColumns + bios.cursorColumn;
            SetPlaneByte(vga, 0, static_cast<std::uint16_t>(2 * cell), character);
            if (++bios.cursorColumn == TextColumns) {
                bios.cursorColumn = 0;
                ++bios.cursorRow;
            }
            break;
        }
    }
    if (bios.cursorRow == TextRows) {
        bios.cursorRow = TextRows - 1;
        ScrollUp(vga, bios);
    }
    PlaceCursor(vga, bios);
}
