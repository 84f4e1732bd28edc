// The pictures the machine completed, on their way from the program's thread
// to the screen. Every distinct picture is kept, in order, until the window
// has shown it: the three animation frames come at 70 Hz and a 60 Hz display
// must still show each of them once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/pc/scan_out.h"

struct QueuedFrame {
    std::int64_t number;  // the refresh of the model that completed it
    std::uint64_t hash;
    std::unique_ptr<Picture> picture;
};

class FrameQueue {
public:
    // `capacity` bounds the memory a display that stopped taking frames can
    // cost; past it the oldest waiting frame is dropped, and counted.
    explicit FrameQueue(std::size_t capacity);

    // A picture equal to the one last queued is not queued again.
    void Push(QueuedFrame frame);
    std::optional<QueuedFrame> Take();
    bool Empty() const;
    std::uint64_t Dropped() const;

private:
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<QueuedFrame> waiting_;
    std::optional<std::uint64_t> lastHash_;
    std::uint64_t dropped_ = 0;
};
