#include "platform/pc/machine.h"

#include <algorithm>
#include <chrono>
#include <csignal>

#include "platform/pc/real_clock_wait.h"
#include "platform/pc/run_ending.h"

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

thread_local Machine* current = nullptr;

}  // namespace

Machine::Machine(ClockKind clock, MachineHost& host)
    : clock_(clock), host_(host), vga_(std::make_unique<VgaAdapter>()),
      picture_(std::make_unique<Picture>()) {
    keyboard_.listener = this;
    nextDisplayEnd_ = NextDisplayEnd(0);
    deadline_ = nextDisplayEnd_;
    realStart_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
}

Machine::~Machine() = default;

Machine* Machine::Current() { return current; }

Machine::Binding::Binding(Machine& machine) : outer_(current) { current = &machine; }

Machine::Binding::~Binding() { current = outer_; }

RunOutcome Machine::Run(void (*entry)()) {
    const Binding binding(*this);
    return RunUntilEnded(entry);
}

void Machine::ScheduleKey(Nanoseconds time, PcKey key, bool down) {
    std::lock_guard<std::mutex> guard(mutex_);
    scheduled_.push_back({time, key, down});
    std::stable_sort(scheduled_.begin() + static_cast<std::ptrdiff_t>(nextScheduled_), scheduled_.end(),
                     [](const ScheduledKey& a, const ScheduledKey& b) { return a.time < b.time; });
    deadline_ = std::min(deadline_, time);
}

void Machine::PressKeyNow(PcKey key) {
    std::lock_guard<std::mutex> guard(mutex_);
    hostInput_.push_back({RealNow(), key, true});
    wake_.notify_all();
}

void Machine::ReleaseKeyNow(PcKey key) {
    std::lock_guard<std::mutex> guard(mutex_);
    hostInput_.push_back({RealNow(), key, false});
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

Nanoseconds Machine::RealNow() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() -
           realStart_;
}

void Machine::Log(Access::Kind kind, std::uint16_t where, std::uint16_t value) {
    if (log_ != nullptr) {
        log_->push_back({kind, where, value});
    }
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

void Machine::Tick(Nanoseconds cost) {
    if (clock_ != ClockKind::Virtual) {
        return;
    }
    now_ += cost;
    if (now_ >= deadline_) {
        AdvanceTo(now_);
    }
}

void Machine::AdvanceTo(Nanoseconds time) {
    for (;;) {
        const Nanoseconds nextKey = NextScheduledKey();
        const Nanoseconds nextByte = NextKeyboardChange(keyboard_);
        const Nanoseconds next = std::min({nextKey, nextByte, nextDisplayEnd_});
        if (next > time) {
            deadline_ = next;
            advancedTo_ = std::max(advancedTo_, time);
            return;
        }
        if (next == nextKey) {
            const ScheduledKey& event = scheduled_[nextScheduled_++];
            ApplyKey(event, event.time);
        } else if (next == nextByte) {
            AdvanceKeyboard(keyboard_, next);
        } else {
            PresentIfChanged(next);
            nextDisplayEnd_ = NextDisplayEnd(next);
        }
    }
}

void Machine::PresentIfChanged(Nanoseconds time) {
    if (!dirty_ && presentedAny_) {
        return;
    }
    dirty_ = false;
    ScanOut(*vga_, *picture_);
    const std::uint64_t hash = PictureHash(*picture_);
    if (presentedAny_ && hash == lastHash_) {
        return;
    }
    presentedAny_ = true;
    lastHash_ = hash;
    host_.OnFrame({BeamAt(time).frame, time, hash, *picture_});
}

void Machine::Sync(std::unique_lock<std::mutex>& lock) {
    (void)lock;
    if (stopRequested_.load()) {
        EndRun({RunOutcome::Ending::Stopped, 0, now_});
    }
    if (clock_ == ClockKind::Real) {
        now_ = std::max(now_, RealNow());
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
            EndRun({RunOutcome::Ending::TimeLimit, 0, now_});
        }
        now_ = std::max(now_, deadline);
        AdvanceTo(now_);
        return;
    }
    const auto steadyDeadline =
        deadline == Never ? std::chrono::steady_clock::time_point::max()
                          : std::chrono::steady_clock::time_point(std::chrono::nanoseconds(realStart_ + deadline));
    WaitForWake(wake_, lock, steadyDeadline,
                [this] { return !hostInput_.empty() || stopRequested_.load() || breakRequested_.load(); });
    Sync(lock);
}

void Machine::SetVideoMode(std::uint8_t mode) {
    std::unique_lock<std::mutex> lock(mutex_);
    last_ = LastOperation::Other;
    Log(Access::Kind::SetMode, 0, mode);
    BiosSetVideoMode(*vga_, bios_, mode);
    dirty_ = true;
    Tick(ModeSetCost);
}

void Machine::WritePort8(std::uint16_t port, std::uint8_t value) {
    last_ = LastOperation::Other;
    Log(Access::Kind::PortWrite8, port, value);
    dirty_ |= WriteVgaPort8(*vga_, port, value);
    Tick(OutCost);
}

void Machine::WritePort16(std::uint16_t port, std::uint16_t value) {
    last_ = LastOperation::Other;
    Log(Access::Kind::PortWrite16, port, value);
    dirty_ |= WriteVgaPort16(*vga_, port, value);
    Tick(OutCost);
}

std::uint8_t Machine::ReadPort8(std::uint16_t port) {
    std::unique_lock<std::mutex> lock(mutex_);
    Sync(lock);
    std::uint8_t value = 0xFF;  // nothing answers: the bus floats high
    if (port == InputStatus1) {
        for (;;) {
            const std::int64_t retrace = LastRetraceFrame(now_);
            // A retrace that began while the program was polling for it, but
            // the host let the poll run late, still shows once.
            const bool missed =
                retrace > lastRetraceReported_ && last_ == LastOperation::StatusReadClear;
            if (missed || InRetrace(now_)) {
                lastRetraceReported_ = retrace;
                value = StatusVerticalRetrace | StatusDisplayDisabled;
                last_ = LastOperation::Other;
                break;
            }
            lastRetraceReported_ = retrace;
            if (last_ != LastOperation::StatusReadClear) {
                value = BeamAt(now_).line >= DisplayEndLine ? StatusDisplayDisabled : 0;
                last_ = LastOperation::StatusReadClear;
                break;
            }
            // Polled again outside a retrace: nothing can change before the next.
            WaitUntil(lock, LineStart(retrace + 1, RetraceStartLine));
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
            if (dirty_ && clock_ == ClockKind::Real) {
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
    dirty_ = true;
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
            EndRun({RunOutcome::Ending::Exited, 255, now_});
        }
    }
    WriteHandle1(process_, text, length);
}

void Machine::EndProcess(std::uint8_t status) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        AdvanceTo(now_);
    }
    EndRun({RunOutcome::Ending::Exited, status, now_});
}
