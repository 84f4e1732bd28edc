// The pictures the machine completed, on their way from the program's thread
// to the host's display, under one of two policies:
// - every distinct picture, in order, until the host has shown it: the three
//   animation frames come at 70 Hz and a 60 Hz display must still show each
//   of them once (a window, a web page);
// - the latest picture only: a host that draws slower than the model
//   refreshes shows where the picture is now, not where it was (a terminal).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/pc/vga/scan_out.h"

struct QueuedFrame {
    std::int64_t number;  // the refresh of the model that completed it
    std::uint64_t hash;
    std::unique_ptr<Picture> picture;
};

enum class FramePolicy : std::uint8_t { EveryPicture, LatestPicture };

class FrameQueue {
public:
    // About a second of the model's refreshes, each a different picture: far
    // more than the program ever has waiting (its animation is three frames).
    static constexpr std::size_t DefaultCapacity = 64;

    // `capacity` bounds the memory a display that stopped taking frames can
    // cost; past it the oldest waiting frame is dropped, and counted. The
    // latest-picture policy keeps one and counts nothing it replaces.
    explicit FrameQueue(FramePolicy policy, std::size_t capacity = DefaultCapacity);

    // A picture equal to the one last queued is not queued again.
    void Push(QueuedFrame frame);
    std::optional<QueuedFrame> Take();
    bool Empty() const;
    std::uint64_t Dropped() const;

private:
    const FramePolicy policy_;
    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::deque<QueuedFrame> waiting_;
    std::optional<std::uint64_t> lastHash_;
    std::uint64_t dropped_ = 0;
};
