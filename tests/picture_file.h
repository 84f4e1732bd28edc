// A 320 x 200 picture read from a PNG file (the headless front end's
// frames, the committed pictures).
#pragma once

#include <memory>
#include <string>

#include "platform/pc/scan_out.h"

// Null unless the file is a 320 x 200 PNG.
std::unique_ptr<Picture> ReadPicture(const std::string& path);
