#include "platform/pc/machine.h"

#include "platform/pc/register_timing.h"

#include <algorithm>
#include <csignal>

namespace {

// What each operation costs on the virtual clock, as emulators charge them
// and period ISA buses took.
constexpr Nanoseconds OutCost = 750;
constexpr Nanoseconds InCost = 1000;
constexpr Nanoseconds DisplayMemoryCost = 250;
constexpr Nanoseconds ModeSetCost = 5'000'000;

constexpr std::uint16_t KeyboardDataPort = 0x60;
constexpr std::uint16_t InputStatus1 = 0x3DA;
constexpr std::uint8_t StatusVerticalRetrace = 0x08;
constexpr std::uint8_t StatusDisplayDisabled = 0x01;

// Reads of port 60h that return the same byte, with nothing else done in
// between, before the machine concludes the program can only be waiting:
// enough for every comparison of a small polling loop to have seen it.
constexpr int SpinReadsBeforeWaiting = 16;

struct MachineStopped {};
struct TimeLimitReached {};

thread_local Machine* current = nullptr;

}  // namespace

Machine::Machine(ClockKind clock, MachineHost& host, TimeSource& time)
    : clock_(clock), host_(host), time_(time), vga_(std::make_unique<VgaAdapter>()), realStart_(time.Now()) {
    keyboard_.listener = this;
    nextDisplayEnd_ = frames_.NextDisplayEnd(0);
    deadline_ = nextDisplayEnd_;
}

Machine::~Machine() = default;

Machine* Machine::Current() { return current; }

Machine::Binding::Binding(Machine& machine) : outer_(current) { current = &machine; }

Machine::Binding::~Binding() { current = outer_; }

RunOutcome Machine::Run(void (*entry)()) {
    const Binding binding(*this);
    RunOutcome outcome{RunOutcome::Ending::Stopped, 0, 0};
    try {
        entry();
    } catch (const ProcessEnded& ended) {
        outcome = {RunOutcome::Ending::Exited, ended.status, now_};
        ShowWhatTheProgramLeft();
    } catch (const TimeLimitReached&) {
        outcome = {RunOutcome::Ending::TimeLimit, 0, now_};
    } catch (const MachineStopped&) {
        outcome = {RunOutcome::Ending::Stopped, 0, now_};
    }
    return outcome;
}

void Machine::ScheduleKey(Nanoseconds time, PcKey key, bool down) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Scripts come in time order, so this is an append; an earlier event
    // goes after the pending ones of its own time and before later ones.
    const auto place = std::upper_bound(scheduled_.begin() + static_cast<std::ptrdiff_t>(nextScheduled_),
                                        scheduled_.end(), time,
                                        [](Nanoseconds t, const ScheduledKey& event) { return t < event.time; });
    scheduled_.insert(place, {time, key, down});
    deadline_ = std::min(deadline_, time);
}

void Machine::PressKeyNow(PcKey key) { QueueHostKey(key, true); }

void Machine::ReleaseKeyNow(PcKey key) { QueueHostKey(key, false); }

void Machine::QueueHostKey(PcKey key, bool down) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (hostInput_.size() == HostInputCapacity) {
        // Bounded as the keyboard's own buffer is: the oldest event goes,
        // remembering only whether it let its key go.
        const ScheduledKey& lost = hostInput_.front();
        lostReleases_[static_cast<std::size_t>(lost.key)] = !lost.down;
        lostAt_ = lost.time;
        hostInputLost_ = true;
        hostInput_.pop_front();
    }
    hostInput_.push_back({RealNow(), key, down});
    wake_.notify_all();
}

void Machine::SendBreak() { breakRequested_.store(true); }

void Machine::SendBreakNow() {
    breakRequested_.store(true);
    std::lock_guard<std::mutex> guard(mutex_);
    wake_.notify_all();
}

void Machine::Stop() {
    stopRequested_.store(true);
    std::lock_guard<std::mutex> guard(mutex_);
    wake_.notify_all();
}

void Machine::SetTimeLimit(Nanoseconds limit) { limit_ = limit; }

void Machine::SetStandardOutput(int fd) { process_.standardOutput = fd; }

void Machine::RecordAccesses(std::vector<Access>* log) { log_ = log; }

void Machine::AdvanceTime(Nanoseconds by) {
    std::unique_lock<std::mutex> lock(mutex_);
    Tick(by);
}

Nanoseconds Machine::RealNow() const { return time_.Now() - realStart_; }

void Machine::Record(Access::Kind kind, std::uint16_t where, std::uint16_t value) {
    log_->push_back({kind, where, value});
}

void Machine::OnKeyEvent(const KeyEventRecord& record) { host_.OnKeyEvent(record); }

Nanoseconds Machine::NextScheduledKey() const {
    return nextScheduled_ < scheduled_.size() ? scheduled_[nextScheduled_].time : Never;
}

void Machine::ApplyKey(const ScheduledKey& event, Nanoseconds at) {
    if (event.down) {
        PressKey(keyboard_, event.key, at);
    } else {
        ReleaseKey(keyboard_, event.key, at);
    }
}

void Machine::ReadHostTime() {
    untilTimeRead_ = OperationsPerTimeRead;
    now_ = std::max(now_, RealNow());
    if (now_ >= deadline_) {
        AdvanceTo(now_);
    }
}

void Machine::AdvanceTo(Nanoseconds time) {
    for (;;) {
        const Nanoseconds nextKey = NextScheduledKey();
        const Nanoseconds nextByte = NextKeyboardChange(keyboard_);
        const Nanoseconds nextLine = beam_.Busy() ? beam_.NextLineStart() : Never;
        const Nanoseconds next = std::min({nextKey, nextByte, nextDisplayEnd_, nextLine});
        if (next > time) {
            deadline_ = next;
            advancedTo_ = std::max(advancedTo_, time);
            return;
        }
        if (next == nextLine) {
            // Nothing changes the adapter on the way: every line begun by
            // `time` can be composed at once.
            beam_.CatchUp(*vga_, time);
        } else if (next == nextKey) {
            const ScheduledKey& event = scheduled_[nextScheduled_++];
            ApplyKey(event, event.time);
        } else if (next == nextByte) {
            AdvanceKeyboard(keyboard_, next);
        } else {
            PresentIfChanged();
            RetimeIfChanged(next);
            nextDisplayEnd_ = frames_.NextDisplayEnd(next);
        }
    }
}

void Machine::BeamWoke() {
    beam_.Woke(now_);
    deadline_ = std::min(deadline_, beam_.NextLineStart());
}

void Machine::PresentIfChanged() {
    if (const std::optional<Beam::Completed> completed = beam_.FinishFrame(*vga_)) {
        const Picture& picture = beam_.Presented();
        host_.OnFrame({completed->frame, completed->time, PictureHash(picture), picture});
    }
}

void Machine::ShowWhatTheProgramLeft() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (beam_.Busy() && !stopRequested_.load()) {
        const Nanoseconds end = nextDisplayEnd_;
        if (clock_ == ClockKind::Real) {
            time_.SleepUntil(wake_, lock, realStart_ + end, [this] { return stopRequested_.load(); });
            if (RealNow() < end) {
                continue;
            }
        }
        now_ = std::max(now_, end);
        PresentIfChanged();
        nextDisplayEnd_ = frames_.NextDisplayEnd(end);
    }
}

void Machine::RetimeIfChanged(Nanoseconds time) {
    const FrameTiming timing = FrameTimingOf(*vga_);
    if (timing == frames_.Timing() || !DescribesAFrame(timing)) {
        return;
    }
    frames_.Retime(timing, time);
    beam_.Resync();
    nextDisplayEnd_ = frames_.NextDisplayEnd(time);
    deadline_ = std::min(deadline_, nextDisplayEnd_);
}

void Machine::Sync(std::unique_lock<std::mutex>& lock) {
    (void)lock;
    if (stopRequested_.load()) {
        throw MachineStopped{};
    }
    if (clock_ == ClockKind::Real) {
        now_ = std::max(now_, RealNow());
        if (hostInputLost_) {
            // Before the events kept: the keyboard reports the loss, and a
            // key whose release was lost is let go, never left down.
            const Nanoseconds at = std::max(lostAt_, advancedTo_);
            AdvanceTo(at);
            ReportOverrun(keyboard_, at);
            for (std::size_t key = 0; key < lostReleases_.size(); ++key) {
                if (lostReleases_[key]) {
                    ReleaseKey(keyboard_, static_cast<PcKey>(key), at);
                }
            }
            lostReleases_.reset();
            hostInputLost_ = false;
        }
        for (const ScheduledKey& event : hostInput_) {
            const Nanoseconds at = std::max(event.time, advancedTo_);
            AdvanceTo(at);
            ApplyKey(event, at);
        }
        hostInput_.clear();
    }
    if (breakRequested_.exchange(false)) {
        AdvanceTo(now_);
        // Ctrl+Break, with Ctrl still held as a hand holds it a moment
        // longer: Pause sends nothing on release, so the port keeps C6h until
        // the program next looks, even after an animation it was playing.
        // Letting Ctrl go (9Dh) would hide the break from it.
        PressKey(keyboard_, PcKey::LeftCtrl, now_);
        PressKey(keyboard_, PcKey::Pause, now_);
        ReleaseKey(keyboard_, PcKey::Pause, now_);
    }
    AdvanceTo(now_);
}

void Machine::WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds deadline) {
    if (clock_ == ClockKind::Virtual) {
        if (deadline >= limit_) {
            if (limit_ != Never) {
                AdvanceTo(limit_);
                now_ = limit_;
            }
            throw TimeLimitReached{};
        }
        now_ = std::max(now_, deadline);
        AdvanceTo(now_);
        return;
    }
    time_.SleepUntil(wake_, lock, deadline >= Never - realStart_ ? Never : realStart_ + deadline,
                     [this] { return !hostInput_.empty() || stopRequested_.load() || breakRequested_.load(); });
    Sync(lock);
}

void Machine::SetVideoMode(std::uint8_t mode) {
    std::unique_lock<std::mutex> lock(mutex_);
    last_ = LastOperation::Other;
    Log(Access::Kind::SetMode, 0, mode);
    BiosSetVideoMode(*vga_, bios_, mode);
    MarkChanged(true);
    RetimeIfChanged(now_);
    Tick(ModeSetCost);
}

void Machine::WritePort8(std::uint16_t port, std::uint8_t value) {
    last_ = LastOperation::Other;
    Log(Access::Kind::PortWrite8, port, value);
    if (WriteVgaPort8(*vga_, port, value)) {
        MarkChanged(true);
    }
    Tick(OutCost);
}

void Machine::WritePort16(std::uint16_t port, std::uint16_t value) {
    last_ = LastOperation::Other;
    Log(Access::Kind::PortWrite16, port, value);
    if (WriteVgaPort16(*vga_, port, value)) {
        MarkChanged(true);
    }
    Tick(OutCost);
}

std::uint8_t Machine::ReadPort8(std::uint16_t port) {
    std::unique_lock<std::mutex> lock(mutex_);
    Sync(lock);
    std::uint8_t value = 0xFF;  // nothing answers: the bus floats high
    if (port == InputStatus1) {
        for (;;) {
            const std::int64_t retrace = frames_.LastRetraceFrame(now_);
            // A retrace that began while the program was polling for it, but
            // the host let the poll run late, still shows once.
            const bool missed =
                retrace > lastRetraceReported_ && last_ == LastOperation::StatusReadClear;
            if (missed || frames_.InRetrace(now_)) {
                lastRetraceReported_ = retrace;
                value = StatusVerticalRetrace | StatusDisplayDisabled;
                last_ = LastOperation::Other;
                break;
            }
            lastRetraceReported_ = retrace;
            if (last_ != LastOperation::StatusReadClear) {
                value = frames_.InBlanking(now_) ? StatusDisplayDisabled : 0;
                last_ = LastOperation::StatusReadClear;
                break;
            }
            // Polled again outside a retrace: nothing can change before the next.
            WaitUntil(lock, frames_.LineStart(retrace + 1, frames_.Timing().retraceStartLine));
        }
    } else {
        last_ = LastOperation::Other;
        if (port == KeyboardDataPort) {
            value = keyboard_.port;
        }
    }
    Log(Access::Kind::PortRead, port, value);
    Tick(InCost);
    return value;
}

std::uint8_t Machine::ReadScanByte() {
    std::unique_lock<std::mutex> lock(mutex_);
    Sync(lock);
    if (keyboard_.delivered != deliveredAtLastRead_ || last_ != LastOperation::ScanRead) {
        unchangedScanReads_ = 0;
    } else if (++unchangedScanReads_ >= SpinReadsBeforeWaiting) {
        while (keyboard_.delivered == deliveredAtLastRead_) {
            const Nanoseconds nextKey = NextScheduledKey();
            Nanoseconds next = std::min(nextKey, NextKeyboardChange(keyboard_));
            // A picture still to be shown is one more reason to wake.
            if (beam_.Busy() && clock_ == ClockKind::Real) {
                next = std::min(next, nextDisplayEnd_);
            }
            WaitUntil(lock, next);
        }
        unchangedScanReads_ = 0;
    }
    last_ = LastOperation::ScanRead;
    deliveredAtLastRead_ = keyboard_.delivered;
    const std::uint8_t value = keyboard_.port;
    Log(Access::Kind::PortRead, KeyboardDataPort, value);
    Tick(InCost);
    return value;
}

std::uint8_t Machine::ReadDisplay(std::uint16_t offset) {
    last_ = LastOperation::Other;
    const std::uint8_t value = ReadDisplayByte(*vga_, offset);
    Log(Access::Kind::MemoryRead, offset, value);
    Tick(DisplayMemoryCost);
    return value;
}

void Machine::WriteDisplay(std::uint16_t offset, std::uint8_t value) {
    last_ = LastOperation::Other;
    Log(Access::Kind::MemoryWrite, offset, value);
    WriteDisplayByte(*vga_, offset, value);
    MarkChanged(false);
    Tick(DisplayMemoryCost);
}

void Machine::WriteStandardOutput(const char* text, std::uint16_t length) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        last_ = LastOperation::Other;
        Sync(lock);
        // DOS checks for a break on its calls and ends the program through
        // its break handler, which answers with status 255.
        if (keyboard_.breakPending) {
            keyboard_.breakPending = false;
            throw ProcessEnded{255};
        }
    }
    WriteHandle1(process_, text, length);
}

void Machine::EndProcess(std::uint8_t status) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        AdvanceTo(now_);
    }
    throw ProcessEnded{status};
}
