#pragma once

// Mode 13h with chain-4 off and byte addressing: four planes, pixel (x, y) at
// offset 80 * y + x / 4 of plane x % 4; offsets 0-63,999 of every plane are
// cleared and the Map Mask is left enabling all four planes.
void InitUnchainedMode();
