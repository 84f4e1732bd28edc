// The model's picture of a register probe (see register_probes.h): the
// probe drawn on a fresh machine, as DOS runs it with its output not
// redirected, and scanned out at refresh 0.
#pragma once

#include "platform/pc/vga/scan_out.h"

// False for a letter that names no probe.
bool ModelPictureOfProbe(char letter, Picture& picture);
