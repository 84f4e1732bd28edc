// The interrupt handlers that startup.S installs: divide error (00h), break
// (23h) and critical error (24h).
#pragma once

// Puts back the three vectors as they were before the program started.
extern "C" void RestoreInterruptVectors();
