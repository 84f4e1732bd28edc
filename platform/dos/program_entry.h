#pragma once

// Called by startup.S once the segments, the stack and the interrupt handlers
// are set up; each DOS program defines it and ends through EndProcess.
extern "C" [[noreturn]] void ProgramEntry();
