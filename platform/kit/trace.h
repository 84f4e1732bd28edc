// The trace of a run: one line per presented frame and per key event, in
// time order, so latencies can be read off it:
//   <seconds> frame <refresh number> <picture hash>
//   <seconds> key <name> <down|up|repeat> <bytes sent, hex>
//
// Lines come from any thread, key events from inside the machine's lock, so
// nothing here touches the file: a writer thread of its own does, and a slow
// or full disk only costs memory, never a stalled key. Each line reaches the
// file soon after it was traced, so a watching process can follow it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "platform/pc/machine.h"

class Trace {
public:
    // An empty path traces nothing. Otherwise the file is created, or
    // Error() says why it could not be.
    explicit Trace(const std::string& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void Frame(std::int64_t number, Nanoseconds time, std::uint64_t hash);
    void Key(const KeyEventRecord& record);

    // Writes out what is still waiting and closes the file. The first
    // failure since the file was created, as a message naming it, or empty.
    std::string Finish();
    // Set at once when the file cannot be created; write errors surface
    // through Finish.
    const std::string& Error() const { return openError_; }

private:
    // Past this much waiting for the disk, lines are lost and the loss is
    // reported: memory stays bounded whatever the disk does.
    static constexpr std::size_t MaxWaiting = 64u << 20;

    void Append(const char* line, std::size_t length);
    void WriteLoop();

    std::string path_;
    int fd_ = -1;
    std::string openError_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::string waiting_;
    bool finishing_ = false;
    std::uint64_t lostLines_ = 0;
    std::string writeError_;
    std::thread writer_;
};
