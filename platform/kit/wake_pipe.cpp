/*
 * Each Notify adds one byte and Drain reads until none is left; if the pipe cannot be made, both
 * ends stay -1.
 */
#include "platform/kit/wake_pipe.h"

#include <fcntl.h>
#include <unistd.h>

WakePipe::WakePipe() {
    int ends[2];
    // Without O_NONBLOCK, Drain's last read would wait for another byte.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
}

WakePipe::~WakePipe() {
    if (readEnd_ >= 0) {
        ::close(readEnd_);
        ::close(writeEnd_);
    }
}

void WakePipe::Notify() const {
    const char wake = 1;
    const ssize_t ignored = ::write(writeEnd_, &wake, 1);
    (void)ignored;
}

void WakePipe::Drain() const {
    char buffer[64];
    while (::read(readEnd_, buffer, sizeof buffer) > 0) {
    }
}
