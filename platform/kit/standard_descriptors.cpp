/*
 * Puts /dev/null in place of closed standard descriptors, noting first whether input was closed,
 * because afterwards the gap no longer shows.
 */
#include "platform/kit/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

bool inputWasClosed = false;

bool Closed(int fd) { return ::fcntl(fd, F_GETFD) == -1; }

}  // namespace

void OpenMissingStandardDescriptors() {
    inputWasClosed = Closed(STDIN_FILENO);
    for (int fd = 0; fd <= 2; ++fd) {
        if (!Closed(fd)) {
            continue;
        }
        // open() takes the lowest free number, which is this one.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != fd && opened >= 0) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

// The second test catches a descriptor 0 that is closed at the time of the call.
bool StandardInputWasClosed() { return inputWasClosed || Closed(STDIN_FILENO); }
