/*
 * Loops because one write may take only part of the bytes, and repeats a call that a signal
 * interrupted before it wrote.
 */
#include "platform/pc/host_write.h"

#include <unistd.h>

#include <cerrno>

int WriteAll(int fd, const char* bytes, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, bytes, length);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return written < 0 ? errno : EIO;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return 0;
}
