// The VGA as the machine clocks it: the adapter, the frame timing its
// registers give, the beam that draws its pictures, and Input Status #1,
// which shows where the beam is. It reads the time off the machine's clock.
#pragma once

#include <memory>
#include <optional>

#include "platform/pc/vga/beam.h"
#include "platform/pc/clock.h"
#include "platform/pc/vga/video_bios.h"

// One picture the beam drew that differs from the one before; the first frame
// is always presented. It is handed over once the beam has drawn its last
// changed line when the program is waiting by then, else at the refresh's
// display end; a change that reaches the rest of the refresh after it was
// handed over has it handed over again, with the same number.
struct PresentedFrame {
    std::int64_t number;  // refreshes since the machine started, from 0
    Nanoseconds time;     // when the beam had scanned its last changed line
    std::uint64_t hash;
    const Picture& picture;
};

inline constexpr std::uint8_t StatusVerticalRetrace = 0x08;
inline constexpr std::uint8_t StatusDisplayDisabled = 0x01;
inline constexpr std::uint8_t StatusBits = StatusVerticalRetrace | StatusDisplayDisabled;

class ClockedVga {
public:
    explicit ClockedVga(const Clock& clock);

    VgaAdapter& Adapter() { return *adapter_; }
    const FrameClock& Frames() const { return frames_; }

    // After an operation changed what the beam shows; `colours` when it may
    // have been a register or the DAC. True when the beam has begun to
    // compose lines again: NextEvent() may have come closer. Inline: every
    // display memory write calls it.
    bool Changed(bool colours) {
        if (beam_.Changed(colours)) [[unlikely]] {
            Woke();
            return true;
        }
        return false;
    }
    void SetMode(BiosVideoState& bios, std::uint8_t mode);

    // When its next event is due: a display end, or the beam's next line
    // while it composes, or the moment a picture looked ahead is drawn.
    Nanoseconds NextEvent() const;
    // The program is about to wait until `until`, changing nothing before:
    // the beam may compose ahead and hand its picture on when drawn.
    void BeforeWait(Nanoseconds until);
    // When a picture looked ahead is drawn and to be handed on, or Never.
    Nanoseconds PictureDrawnAt() const { return beam_.PresentAt(); }
    // Runs the event due at `next`; nothing changes the adapter before
    // `time`. A display end may complete a picture to present.
    std::optional<PresentedFrame> RunEvent(Nanoseconds next, Nanoseconds time);
    // Whether a display end to come may present a picture.
    bool PictureOwed() const { return beam_.Busy(); }
    Nanoseconds NextDisplayEnd() const { return nextDisplayEnd_; }
    std::optional<PresentedFrame> FinishFrame();

    // Input Status #1, the one port the VGA answers with the beam's place:
    // the value a read gives as the beam is at `time`. Every read of it
    // also resets the Attribute Controller's flip-flop.
    static constexpr std::uint16_t InputStatusPort = 0x3DA;
    std::uint8_t ReadInputStatus(Nanoseconds time);
    // The first time after `time` at which one of `bits` (StatusBits) changes.
    Nanoseconds NextInputStatusChange(std::uint8_t bits, Nanoseconds time) const;

private:
    // The frame timing follows the registers from a mode set, and from the
    // display end after a program changed them.
    void RetimeIfChanged(Nanoseconds time);
    PresentedFrame Presented(const Beam::Completed& completed) const;
    void Woke();
    // The next start of a vertical retrace after `time`.
    Nanoseconds RetraceStartAfter(Nanoseconds time) const;

    const Clock& clock_;
    std::unique_ptr<VgaAdapter> adapter_;
    FrameClock frames_;
    Beam beam_{frames_};
    Nanoseconds nextDisplayEnd_;
    Nanoseconds nextRetraceStart_;  // while the beam is busy, when it takes the start address
};
