// Real clock: the host's key events not yet applied, at most as many as the
// keyboard's buffer has bytes (more could not all reach the port). When it
// is full the oldest event goes, remembering only whether it let its key
// go: the keyboard then sends its overrun byte, and a key whose release was
// lost is let go, never left down. Not locked: the machine's lock guards it.
#pragma once

#include <bitset>
#include <cstddef>
#include <deque>
#include <functional>

#include "platform/pc/keyboard.h"

class HostInputQueue {
public:
    static constexpr std::size_t Capacity = KeyboardBufferBytes;

    void Push(Nanoseconds time, PcKey key, bool down);
    bool Empty() const { return events_.empty() && !lost_; }
    // Hands everything to `keyboard` in order, the loss first; `advanceTo`
    // brings the machine up to each event's time, which is no earlier than
    // `notBefore` returns, before it is applied.
    void DeliverTo(Keyboard& keyboard, const std::function<Nanoseconds()>& notBefore,
                   const std::function<void(Nanoseconds)>& advanceTo);

private:
    struct Event {
        Nanoseconds time;
        PcKey key;
        bool down;
    };
    std::deque<Event> events_;
    bool lost_ = false;
    Nanoseconds lostAt_ = 0;  // the newest event lost
    std::bitset<PcKeyCount> lostReleases_;  // keys whose last lost event let them go
};
