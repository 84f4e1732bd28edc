// A pipe that wakes the terminal loop's poll(), from signal handlers and
// the program's thread; what to do is in flags they set before.
#pragma once

class WakePipe {
public:
    WakePipe();
    ~WakePipe();
    WakePipe(const WakePipe&) = delete;
    WakePipe& operator=(const WakePipe&) = delete;

    bool Ok() const { return readEnd_ >= 0; }
    int ReadFd() const { return readEnd_; }
    // Async-signal-safe. When the pipe is full a wake is pending anyway.
    void Notify() const;
    void Drain() const;

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};
