/*
 * Copies each picture into the queue before waking the host, so the woken host can find it there;
 * key records pass straight through.
 */
#include "platform/kit/frame_sink.h"

#include <memory>

FrameSink::FrameSink(FramePolicy policy, std::function<void(const KeyEventRecord&)> traceKey,
                     std::function<void()> wake)
    : frames_(policy), traceKey_(std::move(traceKey)), wake_(std::move(wake)) {}

void FrameSink::OnFrame(const PresentedFrame& frame) {
    frames_.Push({frame.number, frame.hash, std::make_unique<Picture>(frame.picture)});
    wake_();
}

void FrameSink::OnKeyEvent(const KeyEventRecord& record) { traceKey_(record); }
