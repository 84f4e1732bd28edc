// Writing to a host file descriptor: every byte, or the error that stopped
// it. Async-signal-safe, so a fault handler can give a terminal back with it.
#pragma once

#include <cstddef>

// 0 when all `length` bytes were written, else the errno of the failure (EIO
// for a descriptor that took nothing).
int WriteAll(int fd, const char* bytes, std::size_t length);
