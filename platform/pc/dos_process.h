// The DOS side of the program's process: its standard output (handle 1) and
// its exit (which ends the run: platform/pc/run_ending.h).
#pragma once

#include <cstdint>

struct DosProcess {
    int standardOutput = 1;  // host file descriptor behind handle 1
};

// INT 21h function 40h on handle 1: every byte is written, or the write fails
// quietly (closed pipe, full disk, device error): the program is not told.
void WriteHandle1(const DosProcess& process, const char* text, std::uint16_t length);
