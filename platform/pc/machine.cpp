/*
 * Runs the machine behind the program's hardware operations. An operation acts on the VGA adapter
 * or the keyboard and hands its cost to Tick; AdvanceTo carries out, in time order, the keys,
 * keyboard bytes and beam events that have come due. Port reads first pass through Sync, which
 * also takes up stops, host keys and breaks. Other threads leave their requests in a queue or a
 * flag and wake a waiting machine through wake_, with mutex_ guarding the shared state.
 */
#include "platform/pc/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/pc/run_ending.h"

namespace {

thread_local Machine* current = nullptr;

}  // namespace

Machine::Machine(ClockKind clock, MachineHost& host, TimeSource& time)
    : host_(host), clock_(MakeClock(clock, time)) {
    keyboard_.listener = this;
    // The program starts on the text screen DOS ran it from.
    vga_.SetMode(bios_, 0x03);
    // Due() starts at Never, so without this no charge would report the first beam event.
    clock_->SetDue(vga_.NextEvent());
}

Machine::~Machine() = default;

Machine& Machine::Bound() {
    if (current == nullptr) [[unlikely]] {
        std::fputs("portrait: a hardware operation with no machine bound to its thread\n", stderr);
        std::abort();
    }
    return *current;
}

// Keeps the machine bound before, so that a run nested in another on the same thread gives the
// outer one back at its end.
Machine::Binding::Binding(Machine& machine) : outer_(current) { current = &machine; }

Machine::Binding::~Binding() { current = outer_; }

RunOutcome Machine::Run(void (*entry)()) {
    const Binding binding(*this);
    return RunUntilEnded(entry);
}

// Callers must not hold mutex_: it is taken here and again in ShowWhatTheProgramLeft. The end time
// is read first, because showing the last picture moves the clock on.
void Machine::EndWithStatus(std::uint8_t status) {
    const Nanoseconds ended = Now();
    {
        const std::lock_guard<std::mutex> guard(mutex_);
        host_.OnExit(status);
    }
    ShowWhatTheProgramLeft();
    EndRun({RunOutcome::Ending::Exited, status, ended});
}

void Machine::ScheduleKey(Nanoseconds time, PcKey key, bool down) {
    std::lock_guard<std::mutex> guard(mutex_);
    // An earlier event goes after the pending ones of its own time and
    // before later ones.
    scheduled_.push({time, scheduledCount_++, key, down});
    // Due only moves earlier here: with Due at 5 ms, a key at 3 ms makes it 3 ms, and one at 8 ms
    // leaves it for AdvanceTo to find later.
    clock_->SetDue(std::min(clock_->Due(), time));
}

void Machine::PressKeyNow(PcKey key) { QueueHostKey(key, true); }

void Machine::ReleaseKeyNow(PcKey key) { QueueHostKey(key, false); }

void Machine::QueueHostKey(PcKey key, bool down) {
    std::lock_guard<std::mutex> guard(mutex_);
    hostInput_.Push(RealNow(), key, down);
    wake_.notify_all();
}

// Takes no lock and wakes nobody, so a signal handler can call it; SendBreakNow is the one that
// also notifies a wait.
void Machine::SendBreak() { breaks_.Request(); }

void Machine::SendBreakNow() {
    breaks_.Request();
    // Taking the lock after setting the flag closes a gap: a waiter has either seen the flag in
    // its check or is already asleep and gets the notification.
    std::lock_guard<std::mutex> guard(mutex_);
    wake_.notify_all();
}

void Machine::Stop() {
    stopRequested_.store(true);
    std::lock_guard<std::mutex> guard(mutex_);
    wake_.notify_all();
}

void Machine::SetTimeLimit(Nanoseconds limit) { clock_->SetLimit(limit); }

void Machine::SetStandardOutput(int fd) { process_.standardOutput = fd; }

void Machine::SendStandardOutputToConsole(bool copyToHost) {
    outputToConsole_ = true;
    outputCopiedToHost_ = copyToHost;
}

void Machine::RecordAccesses(std::vector<Access>* log) {
    log_.RecordInto(log);
    plainWrites_ = false;
}

void Machine::AdvanceTime(Nanoseconds by) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The host clock ignores this, and the machine is then only brought up to the time last read.
    clock_->AdvanceBy(by);
    AdvanceTo(Now());
}

void Machine::OnKeyEvent(const KeyEventRecord& record) { host_.OnKeyEvent(record); }

Nanoseconds Machine::NextScheduledKey() const {
    return scheduled_.empty() ? Never : scheduled_.top().time;
}

void Machine::AdvanceLocked() {
    const std::lock_guard<std::mutex> guard(mutex_);
    AdvanceTo(clock_->Now());
}

// Carries out everything due by `time`, then sets Due to the first event after it. Callers hold
// mutex_. Each pass looks the three sources up again, since one event can create another, as a key
// press queues bytes.
void Machine::AdvanceTo(Nanoseconds time) {
    // The beam may compose lines or end a refresh here.
    plainWrites_ = false;
    for (;;) {
        // On the virtual clock a wait can span years of refreshes, all under
        // the lock that Stop() takes: a stop asked for cuts it short.
        if (stopRequested_.load(std::memory_order_relaxed)) {
            return;
        }
        const Nanoseconds nextKey = NextScheduledKey();
        const Nanoseconds nextByte = NextKeyboardChange(keyboard_);
        const Nanoseconds nextVga = vga_.NextEvent();
        const Nanoseconds next = std::min({nextKey, nextByte, nextVga});
        if (next > time) {
            clock_->SetDue(next);
            // Never moves back, as Sync uses it as the earliest time a host key may be applied at.
            advancedTo_ = std::max(advancedTo_, time);
            return;
        }
        // On equal times the key is taken first, but PressKey and ReleaseKey deliver the bytes due
        // by then before applying it.
        if (next == nextKey) {
            const ScheduledKey event = scheduled_.top();
            scheduled_.pop();
            if (event.down) {
                PressKey(keyboard_, event.key, event.time);
            } else {
                ReleaseKey(keyboard_, event.key, event.time);
            }
        } else if (next == nextByte) {
            if (spin_.HoldsTheByte(keyboard_.delivered)) {
                // Held for the spin's next reads, which take the byte before.
                clock_->SetDue(next);
                return;
            }
            AdvanceKeyboard(keyboard_, next);
        } else if (const std::optional<PresentedFrame> frame = vga_.RunEvent(next, time)) {
            host_.OnFrame(*frame);
        }
    }
}

// Waits from one display end to the next until no picture is owed, so that the host gets the
// program's last changes before the run ends. A stop or the time limit cuts this short.
void Machine::ShowWhatTheProgramLeft() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (vga_.PictureOwed() && !stopRequested_.load()) {
        const Nanoseconds end = vga_.NextDisplayEnd();
        if (!clock_->WaitUntil(wake_, lock, end, [this] { return stopRequested_.load(); })) {
            break;  // the time limit
        }
        if (Now() < end) {
            continue;  // woken early
        }
        if (const std::optional<PresentedFrame> frame = vga_.FinishFrame()) {
            host_.OnFrame(*frame);
        }
    }
}

// Brings the machine up to the present; the caller holds the lock. The stop comes first, so that
// no further input is applied once one is asked for.
void Machine::Sync(std::unique_lock<std::mutex>& lock) {
    (void)lock;
    if (stopRequested_.load()) {
        EndRun({RunOutcome::Ending::Stopped, 0, Now()});
    }
    clock_->Catch();
    if (!hostInput_.Empty()) {
        hostInput_.DeliverTo(
            keyboard_, [this] { return advancedTo_; }, [this](Nanoseconds at) { AdvanceTo(at); });
    }
    if (breaks_.Requested()) {
        // The keyboard needs its events in time order, so scheduled keys due before now must go in
        // ahead of the break.
        AdvanceTo(Now());
        breaks_.SendRequested(keyboard_, Now());
    }
    AdvanceTo(Now());
}

// May return before `deadline`, on host input, a break or the end of the drawing, so callers check
// their own condition again in a loop.
void Machine::WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds deadline) {
    // Nothing the program does changes the picture while it waits: the beam
    // may hand its refresh on as soon as it has drawn the last changed line.
    vga_.BeforeWait(deadline);
    deadline = std::min(deadline, vga_.PictureDrawnAt());
    const bool ended = !clock_->WaitUntil(wake_, lock, deadline, [this] {
        return !hostInput_.Empty() || stopRequested_.load() || breaks_.Requested();
    });
    if (ended) {
        // The clock stands at its limit here; events due by then still happen before the run ends.
        // If a stop was asked for as well, Sync reports that instead.
        AdvanceTo(Now());
        if (!stopRequested_.load()) {
            EndRun({RunOutcome::Ending::TimeLimit, 0, Now()});
        }
    }
    Sync(lock);  // a stop ends the run here
}

void Machine::SetVideoMode(std::uint8_t mode) {
    std::unique_lock<std::mutex> lock(mutex_);
    spin_.Other();
    log_.Add(Access::Kind::SetMode, 0, mode);
    plainWrites_ = false;
    vga_.SetMode(bios_, mode);
    // The new mode may bring the next beam event forward, but a key or byte due sooner must keep
    // its place.
    clock_->SetDue(std::min(clock_->Due(), vga_.NextEvent()));
    Tick(CostOf(Operation::ModeSet), lock);
}

void Machine::WritePort16(std::uint16_t port, std::uint16_t value) {
    spin_.Other();
    log_.Add(Access::Kind::PortWrite16, port, value);
    if (WriteVgaPort16(vga_.Adapter(), port, value)) {
        Changed(true);
    }
    Tick(CostOf(Operation::PortWrite));
}

std::uint8_t Machine::ReadPort8(std::uint16_t port) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Stays FFh for a port that neither the keyboard nor the VGA answers.
    std::uint8_t value = FloatingBus;
    if (port == ClockedVga::InputStatusPort) {
        value = ReadInputStatus(lock);
    } else {
        // Ends a spin on port 60h before the units are brought up to now.
        spin_.Other();
        Sync(lock);
        if (port == KeyboardDataPort) {
            value = keyboard_.port;
        } else if (const std::optional<std::uint8_t> answer = ReadVgaPort8(vga_.Adapter(), port)) {
            value = *answer;
        }
    }
    log_.Add(Access::Kind::PortRead, port, value);
    Tick(CostOf(Operation::PortRead), lock);
    return value;
}

std::uint8_t Machine::ReadInputStatus(std::unique_lock<std::mutex>& lock) {
    spin_.StatusReadBegins();
    Sync(lock);
    if (!spin_.SpinningOnStatus()) {
        const std::uint8_t value = vga_.ReadInputStatus(Now());
        spin_.StatusRead(value, Now());
        return value;
    }
    // The read gives the next change the spin may be waiting for: at once
    // when it has come since the spin's last read (however late the host ran
    // this one), else when it comes.
    for (;;) {
        const Nanoseconds change =
            vga_.NextInputStatusChange(spin_.StatusBitsToWaitFor(StatusBits), spin_.LastStatusTime());
        if (change <= Now()) {
            const std::uint8_t value = vga_.ReadInputStatus(change);
            // Records the time of the change, not of the read, so that a late host skips none.
            // With the last read at 10, changes at 12 and 15 and the time now 20, this read gives
            // the one at 12 and the next, if still spinning, the one at 15.
            spin_.StatusRead(value, change);
            return value;
        }
        WaitUntil(lock, change);
    }
}

std::uint8_t Machine::ReadScanByte() {
    std::unique_lock<std::mutex> lock(mutex_);
    Sync(lock);
    if (spin_.ScanReadMayWait(keyboard_.delivered)) {
        // Compares the count of bytes, not the port's value: a repeating key sends the same byte
        // again, which would look like no change.
        while (keyboard_.delivered == spin_.DeliveredAtLastScanRead()) {
            // Never when nothing is pending: the host clock then sleeps until it is woken, while
            // on the virtual clock a wait for Never ends the run as at its time limit.
            Nanoseconds next = std::min(NextScheduledKey(), NextKeyboardChange(keyboard_));
            // A picture still to be shown is one more reason to wake.
            if (vga_.PictureOwed()) {
                next = std::min(next, vga_.NextDisplayEnd());
            }
            WaitUntil(lock, next);
        }
    }
    spin_.ScanRead(keyboard_.delivered);
    const std::uint8_t value = keyboard_.port;
    log_.Add(Access::Kind::PortRead, KeyboardDataPort, value);
    Tick(CostOf(Operation::PortRead), lock);
    return value;
}

std::uint8_t Machine::ReadDisplay(std::uint16_t offset) {
    spin_.Other();
    const std::uint8_t value = ReadDisplayByte(vga_.Adapter(), offset);
    log_.Add(Access::Kind::MemoryRead, offset, value);
    Tick(CostOf(Operation::DisplayMemoryAccess));
    return value;
}

void Machine::WriteDisplayTellingTheBeam(std::uint16_t offset, std::uint8_t value) {
    spin_.Other();
    log_.Add(Access::Kind::MemoryWrite, offset, value);
    WriteDisplayByte(vga_.Adapter(), offset, value);
    Changed(false);
    // Set before Tick, so that an AdvanceTo reached from there can clear it again; while accesses
    // are recorded it stays false.
    plainWrites_ = !log_.Recording();
    Tick(CostOf(Operation::DisplayMemoryAccess));
}

void Machine::WriteStandardOutput(const char* text, std::uint16_t length) {
    bool broken = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        spin_.Other();
        // Comes before the break check, so that a break requested since the last operation already
        // ends this call, with none of its text written.
        Sync(lock);
        broken = BreakHandling::EndsTheCall(keyboard_);
        // DOS writes to the console through the BIOS's teletype output.
        if (!broken && outputToConsole_) {
            for (std::uint16_t i = 0; i < length; ++i) {
                BiosTeletypeOutput(vga_.Adapter(), bios_, static_cast<std::uint8_t>(text[i]));
            }
            Changed(true);
            if (!outputCopiedToHost_) {
                return;
            }
        }
    }
    // Done outside the block above because EndWithStatus takes mutex_ itself.
    if (broken) {
        EndWithStatus(BreakExitStatus);
    }
    // Written without the lock, so that a slow pipe does not hold up threads that queue keys or
    // ask for a stop.
    WriteHandle1(process_, text, length);
}

void Machine::EndProcess(std::uint8_t status) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Events due before the exit reach the host ahead of OnExit.
        AdvanceTo(Now());
    }
    EndWithStatus(status);
}
