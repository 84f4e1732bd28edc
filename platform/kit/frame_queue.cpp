/*
 * Passes pictures between threads through one locked deque. Push drops repeats and makes room by
 * discarding the oldest; Take returns at once, empty-handed if nothing waits.
 */
#include "platform/kit/frame_queue.h"

FrameQueue::FrameQueue(FramePolicy policy, std::size_t capacity)
    : policy_(policy), capacity_(policy == FramePolicy::LatestPicture ? 1 : capacity) {}

void FrameQueue::Push(QueuedFrame frame) {
    std::lock_guard<std::mutex> guard(mutex_);
    // lastHash_ outlives Take, so a repeat is refused even after the first was taken, while A, B,
    // A queues all three.
    if (lastHash_ == frame.hash) {
        return;
    }
    lastHash_ = frame.hash;
    if (waiting_.size() >= capacity_) {
        waiting_.pop_front();
        if (policy_ == FramePolicy::EveryPicture) {
            ++dropped_;
        }
    }
    waiting_.push_back(std::move(frame));
}

std::optional<QueuedFrame> FrameQueue::Take() {
    std::lock_guard<std::mutex> guard(mutex_);
    if (waiting_.empty()) {
        return std::nullopt;
    }
    QueuedFrame frame = std::move(waiting_.front());
    waiting_.pop_front();
    return frame;
}

bool FrameQueue::Empty() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return waiting_.empty();
}

std::uint64_t FrameQueue::Dropped() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return dropped_;
}
