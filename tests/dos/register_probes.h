// Register probes: small pictures over display/hardware.h, each showing what
// one group of VGA registers does, built both for DOS (REGPROBE.EXE) and for
// our model (register_probe_picture), so an emulator's picture and the
// model's can be compared pixel for pixel.
#pragma once

#include <cstdint>

// One letter a probe:
//   R  register reads, each value drawn as a row of bits
//   Q  the register reads DOSBox answers otherwise than the documentation
//   S  the split screen: Line Compare with its bits in Overflow and
//      Maximum Scan Line, under a moved start address
//   K  the split screen with panning compatibility: the lower part unpanned
//   M  the PEL mask
//   O  screen off (Clocking Mode bit 5)
//   A  the palette address source bit clear: the overscan colour
//   H  horizontal pixel panning with an odd start address
//   B  byte panning (Preset Row Scan) with pixel panning
//   1  write mode 1: a copy through the latches
//   2  write mode 2 with the bit mask and XOR with the latches
//   3  write mode 3 with rotation, set/reset and OR with the latches
//   0  write mode 0 with set/reset, rotation and AND with the latches
//   C  read mode 1: colour compare and colour don't care
//   T  text mode 03h: the teletype's text on standard output and all 256
//      attributes on a full block, a line graphic and a letter
//   J  the split screen on an even compare line: the two lines of a row differ
//   F  the font: all 256 character codes
//   L  the text screen split by Line Compare
//   P  the text screen scrolled by Preset Row Scan
//   Z  the text mode set leaves plane 3: its bytes read back as characters
//   D, E, X, Y  16-colour modes 0Dh, 0Eh, 10h and 12h: a planar pattern
//   U, W  mode 13h unchained and reprogrammed: 320 x 240 and 360 x 480
//   V  Maximum Scan Line 40h: 400 lines, each a row of its own
//   N  the picture rows of two refreshes, from the line ends Input Status #1
//      shows a loop that reads it back to back
//   G  a start address changed in every refresh after 200 lines, and back
//      after the retrace: taken once a frame, it never shows (runs until Esc)
inline constexpr char RegisterProbeLetters[] = "RQSKMOAHB1230CTJFLPZDEXYUWVNG";

// Sets the mode probe `letter` needs and draws it
// (false, with nothing done, for a letter that names no probe).
bool DrawRegisterProbe(char letter);
// Whether probe `letter` keeps drawing until Esc is pressed, and returns then.
bool RegisterProbeRunsUntilEsc(char letter);
// From a retrace to the next: each rise of Input Status #1 bit 0 ends a
// displayed line. The count stays in the program: nothing but the reads comes
// between them. Called in or after a retrace, it waits for its end first.
std::uint16_t CountLineEndsOfARefresh();
