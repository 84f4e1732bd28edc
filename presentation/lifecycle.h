#pragma once

// The program's entry: bring up the display, show the picture, poll the
// keyboard until an exit key, then text mode, the closing line and status 0.
[[noreturn]] void PortraitMain();
