// F12: the picture on the screen as a PNG in the current folder, named with
// the next unused running number (portrait-001.png, portrait-002.png, ...).
#pragma once

#include <string>

#include "platform/pc/vga/scan_out.h"

struct SavedScreenshot {
    std::string name;   // the file written, when error is empty
    std::string error;  // else what went wrong
};

// Saves the picture in `folder`, at the size the adapter made it (320 x 200, or 720 x 400 in
// text). An existing file is never overwritten: the name is claimed before the picture is
// written.
SavedScreenshot SaveScreenshot(const std::string& folder, const Picture& picture);
