// Descriptors 0, 1 and 2 as every later open expects them: a process started
// with one of them closed would otherwise hand that number to the next file
// it opens (an X connection, a trace file), and the program's banner, meant
// for standard output, would be written into it.
#pragma once

// Opens /dev/null on any of them that is closed. Call first in main.
void OpenMissingStandardDescriptors();

// Whether standard input was closed when the process started (its /dev/null
// reads as empty, and an empty key script is not what a closed one is).
bool StandardInputWasClosed();
