/*
 * Passes the machine's reports on to the callbacks given at construction; whether a presenter was
 * given decides if a frame is handed over directly or queued.
 */
#include "platform/kit/frame_sink.h"

#include <memory>

FrameSink::FrameSink(FramePolicy policy, KeyTracer traceKey, std::function<void()> wake, ExitListener exited)
    : frames_(policy), traceKey_(std::move(traceKey)), wake_(std::move(wake)), exited_(std::move(exited)) {}

FrameSink::FrameSink(Presenter present, KeyTracer traceKey, ExitListener exited)
    : frames_(FramePolicy::LatestPicture), traceKey_(std::move(traceKey)), present_(std::move(present)),
      exited_(std::move(exited)) {}

void FrameSink::OnFrame(const PresentedFrame& frame) {
    // The at-once constructor leaves wake_ empty, so this path must return before the call below.
    if (present_) {
        present_(frame);
        return;
    }
    // Queued before the wake, so the woken host finds it.
    frames_.Push({frame.number, frame.hash, std::make_unique<Picture>(frame.picture)});
    wake_();
}

void FrameSink::OnKeyEvent(const KeyEventRecord& record) { traceKey_(record); }

void FrameSink::OnExit(std::uint8_t status) {
    if (exited_) {
        exited_(status);
    }
}
