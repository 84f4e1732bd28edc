/*
 * Sends the program's output to the host descriptor, going on after short writes.
 */
#include "platform/pc/dos_process.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>

void WriteHandle1(const DosProcess& process, const char* text, std::uint16_t length) {
    std::size_t done = 0;
    while (done < length) {
        const ssize_t written = ::write(process.standardOutput, text + done, length - done);
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}
