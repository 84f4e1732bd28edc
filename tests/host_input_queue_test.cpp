// The host's key events on their way to the keyboard: in order, bounded at
// the keyboard buffer's size, a loss shown as the overrun byte and a lost
// release never leaving its key down.
#include <gtest/gtest.h>

#include <algorithm>

#include "machine_parts_drain.h"
#include "platform/pc/host_input_queue.h"

namespace {

constexpr Nanoseconds Ms = 1'000'000;

// Delivers the queue as the machine does, the keyboard brought up to each
// event's time first; the bytes sent by 100 ms after the last.
std::vector<std::uint8_t> Deliver(HostInputQueue& queue, Keyboard& keyboard,
                                  std::vector<Nanoseconds>* advanced = nullptr) {
    SentBytes sent(keyboard);
    Nanoseconds last = 0;
    queue.DeliverTo(
        keyboard, [] { return Nanoseconds{0}; },
        [&](Nanoseconds at) {
            if (advanced != nullptr) advanced->push_back(at);
            sent.AdvanceTo(at);
            last = at;
        });
    sent.AdvanceTo(last + 100 * Ms);  // before any typematic repeat
    return sent.bytes;
}

TEST(HostInputQueue, KeepsEventsInOrderAtTheirTimes) {
    HostInputQueue queue;
    Keyboard keyboard;
    queue.Push(1 * Ms, PcKey::A, true);
    queue.Push(2 * Ms, PcKey::A, false);
    queue.Push(3 * Ms, PcKey::Esc, true);
    EXPECT_FALSE(queue.Empty());
    std::vector<Nanoseconds> advanced;
    EXPECT_EQ(Deliver(queue, keyboard, &advanced), (std::vector<std::uint8_t>{0x1E, 0x9E, 0x01}));
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(advanced, (std::vector<Nanoseconds>{1 * Ms, 2 * Ms, 3 * Ms}));
}

TEST(HostInputQueue, AnEventIsNeverAppliedBeforeTheMachinesTime) {
    HostInputQueue queue;
    Keyboard keyboard;
    queue.Push(1 * Ms, PcKey::A, true);
    std::vector<Nanoseconds> advanced;
    queue.DeliverTo(
        keyboard, [] { return 5 * Ms; }, [&advanced](Nanoseconds at) { advanced.push_back(at); });
    EXPECT_EQ(advanced, (std::vector<Nanoseconds>{5 * Ms}));
}

TEST(HostInputQueue, WhenFullTheOldestGoAndTheKeyboardSendsItsOverrunFirst) {
    HostInputQueue queue;
    Keyboard keyboard;
    // Space down and up, lost; then 16 events kept: A down and up, eight times.
    queue.Push(1 * Ms, PcKey::Space, true);
    queue.Push(2 * Ms, PcKey::Space, false);
    for (int i = 0; i < 8; ++i) {
        queue.Push((3 + 2 * i) * Ms, PcKey::A, true);
        queue.Push((4 + 2 * i) * Ms, PcKey::A, false);
    }
    const std::vector<std::uint8_t> bytes = Deliver(queue, keyboard);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.front(), KeyboardOverrun);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0x39), 0) << "Space's lost press is not made up";
    EXPECT_FALSE(keyboard.down[static_cast<std::size_t>(PcKey::Space)]);
    EXPECT_FALSE(keyboard.down[static_cast<std::size_t>(PcKey::A)]);
}

TEST(HostInputQueue, AKeyWhoseReleaseWasLostIsLetGo) {
    HostInputQueue queue;
    Keyboard keyboard;
    PressKey(keyboard, PcKey::Space, 0);
    queue.Push(1 * Ms, PcKey::Space, false);  // lost: Space would stay down
    for (std::size_t i = 0; i < HostInputQueue::Capacity / 2; ++i) {
        queue.Push((2 + 2 * static_cast<Nanoseconds>(i)) * Ms, PcKey::B, true);
        queue.Push((3 + 2 * static_cast<Nanoseconds>(i)) * Ms, PcKey::B, false);
    }
    const std::vector<std::uint8_t> bytes = Deliver(queue, keyboard);
    EXPECT_FALSE(keyboard.down[static_cast<std::size_t>(PcKey::Space)]);
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), 0xB9), bytes.end()) << "Space's release is sent";
}

}  // namespace
