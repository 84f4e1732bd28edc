// A pipe that wakes a poll(), from signal handlers and other threads; what
// to do is in flags they set before. Once notified it stays readable until
// drained, so it can also stand for a state that never goes back (a run that
// has ended), which every wait of the run can watch beside its own files.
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
