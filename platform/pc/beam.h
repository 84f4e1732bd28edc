// The beam: each displayed line is composed from the adapter as it is when
// the beam begins it, so a refresh's picture holds the lines as they were
// scanned. A copy the beam overtakes tears, as on a VGA; a mode set in
// mid-refresh shows the lines scanned before it.
//
// The adapter changes only through operations the machine runs, so the beam
// is caught up before each of them and at display end, and lines are
// composed only then: a refresh with nothing new costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/pc/frame_timing.h"
#include "platform/pc/scan_out.h"

class Beam {
public:
    explicit Beam(const FrameClock& clock);

    // The adapter is about to change at `time`: the lines the beam has begun
    // by then are composed from it as it still is.
    void CatchUp(const VgaAdapter& vga, Nanoseconds time) {
        if (time >= nextLineStart_) {
            ComposeTo(vga, time);
        }
    }
    // Something the picture shows changed; `colours` when it may have been
    // the DAC or a register, not only display memory.
    void Changed(bool colours) {
        changed_ = true;
        coloursStale_ |= colours;
    }
    // The frame clock was retimed.
    void Resync();

    struct Completed {
        std::int64_t frame;
        Nanoseconds time;  // when its last changed line had been scanned
    };
    // At the frame's display end: the rest of its lines are composed, and
    // the picture, when it differs from the last one presented (or is the
    // first), becomes Presented().
    std::optional<Completed> FinishFrame(const VgaAdapter& vga);
    const Picture& Presented() const { return *presented_; }
    // Whether a display end to come may present a new picture.
    bool PictureOwed() const { return changed_ || framesToCompare_ > 0 || !presentedAny_; }

private:
    void ComposeTo(const VgaAdapter& vga, Nanoseconds time);
    void ComposeLines(const VgaAdapter& vga, int endLine);
    // The last picture row that differs from the one presented, or -1.
    int LastChangedRow() const;

    const FrameClock& clock_;
    std::unique_ptr<Picture> composing_;
    std::unique_ptr<Picture> presented_;
    ScanOutColours colours_{};
    bool coloursStale_ = true;
    std::int64_t frame_ = 0;
    int nextLine_ = 0;
    Nanoseconds nextLineStart_ = 0;
    bool changed_ = false;
    // Display ends still to compare: a change reaches at most this refresh
    // and the lines above it in the next.
    int framesToCompare_ = 0;
    bool presentedAny_ = false;
};
