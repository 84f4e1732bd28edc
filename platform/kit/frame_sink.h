// What a drawing host hears from the machine: each picture the adapter
// completed goes into a frame queue under the host's policy, the host is
// woken to take it, and key events go to the host's trace. It runs on the
// program's thread, inside the machine's lock, so it copies and wakes,
// nothing more.
#pragma once

#include <functional>

#include "platform/kit/frame_queue.h"
#include "platform/pc/machine.h"

class FrameSink final : public MachineHost {
public:
    // `traceKey` and `wake` must be safe to call from the program's thread.
    FrameSink(FramePolicy policy, std::function<void(const KeyEventRecord&)> traceKey, std::function<void()> wake);

    void OnFrame(const PresentedFrame& frame) override;
    void OnKeyEvent(const KeyEventRecord& record) override;

    FrameQueue& Frames() { return frames_; }

private:
    FrameQueue frames_;
    std::function<void(const KeyEventRecord&)> traceKey_;
    std::function<void()> wake_;
};
