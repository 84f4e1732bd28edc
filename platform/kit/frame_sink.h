// What a drawing host hears from the machine, in one of two ways:
// - queued: each picture the adapter completed goes into a frame queue under
//   the host's policy and the host is woken to take it on its own thread (a
//   host on the real clock, which shows pictures at its display's pace);
// - at once: each picture is handed to the host on the program's thread as
//   it completes (a host on the virtual clock, which records every picture
//   while the model, which no real time drives, waits for it).
// Key events go to the host's trace. Everything here runs inside the
// machine's lock (MachineHost), so the queued way copies and wakes, nothing
// more.
#pragma once

#include <functional>
#include <optional>

#include "platform/kit/frame_queue.h"
#include "platform/pc/machine.h"

class FrameSink final : public MachineHost {
public:
    using KeyTracer = std::function<void(const KeyEventRecord&)>;
    using Presenter = std::function<void(const PresentedFrame&)>;
    using ExitListener = std::function<void(std::uint8_t)>;

    // Queued. `traceKey`, `wake` and `exited` must be safe to call from the
    // program's thread.
    FrameSink(FramePolicy policy, KeyTracer traceKey, std::function<void()> wake, ExitListener exited = {});
    // At once.
    FrameSink(Presenter present, KeyTracer traceKey, ExitListener exited = {});

    void OnFrame(const PresentedFrame& frame) override;
    void OnKeyEvent(const KeyEventRecord& record) override;
    void OnExit(std::uint8_t status) override;

    // The queue, when queued; the at-once way never fills it.
    FrameQueue& Frames() { return frames_; }

private:
    FrameQueue frames_;
    KeyTracer traceKey_;
    std::function<void()> wake_;
    Presenter present_;
    ExitListener exited_;
};
