// A machine on the virtual clock bound to the test's thread, recording what
// it presents.
#pragma once

#include <vector>

#include "platform/pc/machine.h"

struct RecordedFrame {
    std::int64_t number;
    Nanoseconds time;
    std::uint64_t hash;
    Picture picture;
};

class RecordingHost : public MachineHost {
public:
    void OnFrame(const PresentedFrame& frame) override {
        frames.push_back({frame.number, frame.time, frame.hash, frame.picture});
    }
    void OnKeyEvent(const KeyEventRecord& record) override { keys.push_back(record); }

    std::vector<RecordedFrame> frames;
    std::vector<KeyEventRecord> keys;
};

struct BoundMachine {
    RecordingHost host;
    Machine machine{ClockKind::Virtual, host};
    Machine::Binding binding{machine};
};
