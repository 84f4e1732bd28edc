// A picture read from a PNG file (the headless front end's frames, the
// committed pictures), at the file's size.
#pragma once

#include <memory>
#include <string>

#include "platform/pc/vga/scan_out.h"

// Null unless the file is a PNG.
std::unique_ptr<Picture> ReadPicture(const std::string& path);
