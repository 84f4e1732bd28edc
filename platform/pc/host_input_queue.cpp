/*
 * Push folds each event it drops into a flag, a time and a bit per key, which DeliverTo replays as
 * an overrun and releases before the events still queued.
 */
#include "platform/pc/host_input_queue.h"

#include <algorithm>

void HostInputQueue::Push(Nanoseconds time, PcKey key, bool down) {
    if (events_.size() == Capacity) {
        const Event& lost = events_.front();
        // Assigned, not or-ed: if the key's lost release is followed by a lost press, the bit is
        // cleared.
        lostReleases_[static_cast<std::size_t>(lost.key)] = !lost.down;
        lostAt_ = lost.time;
        lost_ = true;
        events_.pop_front();
    }
    events_.push_back({time, key, down});
}

void HostInputQueue::DeliverTo(Keyboard& keyboard, const std::function<Nanoseconds()>& notBefore,
                               const std::function<void(Nanoseconds)>& advanceTo) {
    if (lost_) {
        const Nanoseconds at = std::max(lostAt_, notBefore());
        advanceTo(at);
        ReportOverrun(keyboard, at);
        for (std::size_t key = 0; key < lostReleases_.size(); ++key) {
            if (lostReleases_[key]) {
                ReleaseKey(keyboard, static_cast<PcKey>(key), at);
            }
        }
        lostReleases_.reset();
        lost_ = false;
    }
    for (const Event& event : events_) {
        // Asked anew each time, as advanceTo moves the floor: an event stamped 5 with the floor at
        // 8 is applied at 8.
        const Nanoseconds at = std::max(event.time, notBefore());
        advanceTo(at);
        if (event.down) {
            PressKey(keyboard, event.key, at);
        } else {
            ReleaseKey(keyboard, event.key, at);
        }
    }
    events_.clear();
}
