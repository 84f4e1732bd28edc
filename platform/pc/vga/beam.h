// The beam: each displayed line is composed from the adapter as it is when
// the beam begins it (but for the start address, which the CRTC takes once a
// frame, at the start of the vertical retrace before it), so a refresh's
// picture holds the lines as they were scanned. A copy the beam overtakes
// tears, as on a VGA; a mode set in mid-refresh shows the lines scanned
// before it.
//
// The adapter changes only through operations the machine runs, so lines
// are composed only while changes are recent: a refresh with nothing new
// costs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/pc/vga/frame_timing.h"
#include "platform/pc/vga/scan_out.h"

class Beam {
public:
    explicit Beam(const FrameClock& clock);

    // Composes the lines the beam has begun by `time` from the adapter as it
    // is: the machine calls this before anything changes and whenever
    // `NextLineStart()` is due while the beam is Busy().
    void CatchUp(const VgaAdapter& vga, Nanoseconds time) {
        if (time >= nextLineStart_) {
            ComposeTo(vga, time);
        }
    }
    // Something the picture shows has just changed; `colours` when it may
    // have been the DAC or a register, not only display memory. True for the
    // first change since display end: the machine then calls Woke.
    bool Changed(bool colours) {
        coloursStale_ |= colours;
        adapterStale_ = true;
        if (changed_) [[likely]] {
            return false;
        }
        changed_ = true;
        return true;
    }
    // After the first change since display end or LookAhead, at `time`. A
    // beam that was idle holds the picture the adapter showed until now, so
    // the lines begun before the change need no composing; one that had
    // looked ahead composes again from the line after the beam's.
    void Woke(Nanoseconds time);
    // Nothing will change until a later Changed(): the lines the beam has
    // not yet begun are composed now from the adapter as it is, which is
    // how the beam will find it, and the refresh's picture may be handed on
    // as soon as the beam has drawn its last changed line (PresentAt()).
    void LookAhead(const VgaAdapter& vga, Nanoseconds time);
    // At the start of a vertical retrace while Busy(): the frame after it
    // scans from the start address (and byte panning) as it is now. An idle
    // beam keeps the one it took last, which nothing has changed since.
    void TakeStartAddress(const VgaAdapter& vga);
    // When the looked-ahead picture is drawn, or Never.
    Nanoseconds PresentAt() const { return presentAhead_ ? presentAhead_->drawn : Never; }
    // Whether lines still need composing as the beam reaches them: until two
    // display ends have passed without a change (a change reaches the rest
    // of its refresh and the lines above it in the next).
    bool Busy() const { return changed_ || changedBeforeAhead_ || framesToCompare_ > 0 || !presentedAny_; }
    Nanoseconds NextLineStart() const { return nextLineStart_; }
    // The frame clock was retimed.
    void Resync();

    struct Completed {
        std::int64_t frame;
        Nanoseconds time;  // when its last changed line had been scanned
    };
    // At PresentAt(): the looked-ahead picture becomes Presented().
    std::optional<Completed> PresentAhead();
    // At the frame's display end: the rest of its lines are composed, and
    // the picture, when it differs from the last one presented (or is the
    // first), becomes Presented(); so it is presented again when a change
    // after PresentAhead() reached the lines below the beam.
    std::optional<Completed> FinishFrame(const VgaAdapter& vga);
    const Picture& Presented() const { return *presented_; }

private:
    void ComposeTo(const VgaAdapter& vga, Nanoseconds time);
    void ComposeLines(const VgaAdapter& vga, int endLine);
    // The last row of the finished picture that differs from the one
    // presented, or -1.
    int LastChangedRow() const;
    // Finishes the lines composed so far into a picture, and says the rows
    // up to the last one that differs from the picture presented (all when
    // it is the first, or of another size) and when the beam has scanned
    // them; nothing when no row differs.
    struct ChangedRows {
        int rows;
        Nanoseconds drawn;
    };
    std::optional<ChangedRows> ChangedPicture();
    // The finished picture becomes Presented().
    Completed Present(const ChangedRows& changed);

    const FrameClock& clock_;
    std::unique_ptr<ScanLines> composing_;
    std::unique_ptr<Picture> finished_;
    std::unique_ptr<Picture> presented_;
    bool coloursStale_ = true;
    bool adapterStale_ = true;
    unsigned frameStart_ = 0;  // FrameStartOffset as the retrace before the frame took it
    std::int64_t frame_ = 0;
    int nextLine_ = 0;
    Nanoseconds nextLineStart_ = 0;
    bool changed_ = false;
    // The lines below the beam were composed ahead; changes before then
    // still count at display end.
    bool ahead_ = false;
    bool changedBeforeAhead_ = false;
    std::optional<ChangedRows> presentAhead_;
    // Display ends still to compare after a change.
    int framesToCompare_ = 0;
    bool presentedAny_ = false;
};
