// Our PC: the VGA, the video BIOS, the keyboard and the DOS process on one
// clock, behind the program's hardware operations (display/hardware.h).
//
// It is put together from parts, each with one job: the clock (virtual or
// the host's), the bus (what each operation costs), the VGA (its adapter, the beam and Input Status #1), the spin
// detector (when a spin may wait), the host-input queue, the DOS process's
// break handling and the access log. Where the program spins on port 60h or
// 3DAh, the machine waits (sleeps, or jumps the virtual clock) until the
// next key byte or status change the spin may be waiting for instead; every
// value the program reads is one the hardware could have given at that
// moment.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <queue>
#include <vector>

#include "platform/pc/access_log.h"
#include "platform/pc/break_handling.h"
#include "platform/pc/bus.h"
#include "platform/pc/clock.h"
#include "platform/pc/dos_process.h"
#include "platform/pc/host_input_queue.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/run_outcome.h"
#include "platform/pc/spin_detector.h"
#include "platform/pc/vga/clocked_vga.h"
#include "platform/pc/vga/video_bios.h"

// What a front end hears from the machine. The defaults do nothing.
//
// One rule for every callback, on every path: it runs on the thread that runs
// the program, inside the machine's lock. So it must not call the machine's
// methods that lock (all but SendBreak), nor take a lock that a thread holds
// while calling into the machine; it copies what it needs and wakes whoever
// shows it. Pictures come in the order the beam completed them, after the key
// events of the same moment.
class MachineHost {
public:
    virtual ~MachineHost() = default;
    virtual void OnFrame(const PresentedFrame&) {}
    virtual void OnKeyEvent(const KeyEventRecord&) {}
    // The program has ended the process with `status`, its last words
    // written; the refreshes that show the screen it left are still to come.
    virtual void OnExit(std::uint8_t /*status*/) {}
};

class Machine final : KeyEventListener {
public:
    // The real clock reads `time`; the virtual clock ignores it.
    Machine(ClockKind clock, MachineHost& host, TimeSource& time = SteadyTime());
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Runs `entry` on the calling thread, with the hardware operations bound
    // to this machine, until it ends the process, the time limit passes
    // (virtual clock) or Stop() is called.
    RunOutcome Run(void (*entry)());

    // Key input. On the virtual clock, events are scheduled before Run and
    // happen at their time: in time order each is an append, and one earlier
    // than the last goes in its place. On the real clock they happen now,
    // from any thread; they wait for the program's next port read, at most
    // 16 of them: older ones are lost, the keyboard then sends its overrun
    // byte, and a key whose release was lost is let go.
    void ScheduleKey(Nanoseconds time, PcKey key, bool down);
    void PressKeyNow(PcKey key);
    void ReleaseKeyNow(PcKey key);
    // The host's interrupt (SIGINT): the keyboard sends Ctrl+Break and DOS
    // sees a break. Takes no lock, so a MachineHost callback, which runs
    // inside the machine's, may call it; takes effect at the program's next
    // port read.
    void SendBreak();
    // The same from any other thread: also wakes a program that waits on the
    // real clock.
    void SendBreakNow();
    void Stop();

    void SetTimeLimit(Nanoseconds limit);
    void SetStandardOutput(int fd);
    // Handle 1 goes to the text screen, as DOS sends it when not redirected
    // (and, with `copyToHost`, to the host's file descriptor as well); else
    // to the host's file descriptor only.
    void SendStandardOutputToConsole(bool copyToHost = false);
    void RecordAccesses(std::vector<Access>* log);

    // The hardware operations, for display/hardware.h on the host. The port
    // and display memory writes are inline: a planar copy makes two of them
    // a pixel, and only their rare paths leave the caller's loop.
    void SetVideoMode(std::uint8_t mode);
    void WritePort8(std::uint16_t port, std::uint8_t value) {
        if (!plainWrites_) {
            spin_.Other();
            log_.Add(Access::Kind::PortWrite8, port, value);
        }
        if (WriteVgaPort8(vga_.Adapter(), port, value)) {
            Changed(true);
        }
        Tick(CostOf(Operation::PortWrite));
    }
    void WritePort16(std::uint16_t port, std::uint16_t value);
    std::uint8_t ReadPort8(std::uint16_t port);
    std::uint8_t ReadScanByte();
    std::uint8_t ReadDisplay(std::uint16_t offset);
    void WriteDisplay(std::uint16_t offset, std::uint8_t value) {
        if (plainWrites_) [[likely]] {
            WriteDisplayByte(vga_.Adapter(), offset, value);
            Tick(CostOf(Operation::DisplayMemoryAccess));
        } else {
            WriteDisplayTellingTheBeam(offset, value);
        }
    }
    void WriteStandardOutput(const char* text, std::uint16_t length);
    [[noreturn]] void EndProcess(std::uint8_t status);

    // State, for tests and front ends on the program's thread.
    VgaAdapter& Vga() { return vga_.Adapter(); }
    const FrameClock& Frames() const { return vga_.Frames(); }
    Nanoseconds Now() const { return clock_->Now(); }
    // Real clock: the machine's time at this moment, from any thread; front
    // ends stamp what they present with it.
    Nanoseconds RealNow() const { return clock_->HostNow(); }
    // Virtual clock only: move time forward, as a program busy elsewhere would.
    void AdvanceTime(Nanoseconds by);

    // The machine the hardware operations reach on this thread; a thread
    // with none bound is a fault of its caller, and ends the process.
    static Machine& Bound();

    // Binds the hardware operations on this thread to a machine for a scope,
    // as Run does: tests call the program's routines directly through it.
    class Binding {
    public:
        explicit Binding(Machine& machine);
        ~Binding();
        Binding(const Binding&) = delete;
        Binding& operator=(const Binding&) = delete;

    private:
        Machine* outer_;
    };

private:
    struct ScheduledKey {
        Nanoseconds time;
        std::uint64_t order;  // events of one time go in the order scheduled
        PcKey key;
        bool down;
        // The heap's top is the earliest.
        bool operator<(const ScheduledKey& other) const {
            return time != other.time ? time > other.time : order > other.order;
        }
    };

    void OnKeyEvent(const KeyEventRecord& record) override;
    void QueueHostKey(PcKey key, bool down);
    // When the next scripted key event is due, or Never.
    Nanoseconds NextScheduledKey() const;
    // Each operation: the clock moves on, and the units due by then are
    // brought up to it, inside the lock as the host's callbacks need. Inline:
    // every operation calls it; the lock is taken only when a unit is due.
    void Tick(Nanoseconds cost) {
        if (clock_->Charge(cost)) [[unlikely]] {
            AdvanceLocked();
        }
    }
    // Takes the lock and brings every unit up to now.
    void AdvanceLocked();
    // A display memory write that also breaks a spin, is recorded and tells
    // the beam; after it, writes are plain until something else happens.
    void WriteDisplayTellingTheBeam(std::uint16_t offset, std::uint8_t value);
    // The same for an operation that holds the lock already.
    void Tick(Nanoseconds cost, const std::unique_lock<std::mutex>& held) {
        (void)held;
        if (clock_->Charge(cost)) [[unlikely]] {
            AdvanceTo(clock_->Now());
        }
    }
    // After an operation changed what the beam shows.
    void Changed(bool colours) {
        if (vga_.Changed(colours)) [[unlikely]] {
            clock_->SetDue(std::min(clock_->Due(), vga_.NextEvent()));
        }
    }
    // Brings every clocked unit up to `time`: key events, bytes, repeats,
    // the beam's lines and the pictures completed on the way, in time order.
    // Called with the lock held, as it calls the host.
    void AdvanceTo(Nanoseconds time);
    // The process ended: the screen goes on showing what it left, which the
    // beam draws within two refreshes. Only those display ends are run; key
    // events after the end are not the program's.
    void ShowWhatTheProgramLeft();
    // The process's end with `status`, once the screen it left is shown.
    [[noreturn]] void EndWithStatus(std::uint8_t status);
    // Called with the lock held: picks up host input and checks for a stop.
    void Sync(std::unique_lock<std::mutex>& lock);
    // A read of Input Status #1, which a spin on it may wait in.
    std::uint8_t ReadInputStatus(std::unique_lock<std::mutex>& lock);
    // Waits (real clock) or jumps (virtual clock) until `deadline`, a key byte
    // or a stop, whichever is first.
    void WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds deadline);

    MachineHost& host_;
    std::unique_ptr<Clock> clock_;
    ClockedVga vga_{*clock_};
    BiosVideoState bios_;
    Keyboard keyboard_;
    DosProcess process_;
    SpinDetector spin_;
    BreakHandling breaks_;
    AccessLog log_;
    // A heap: an event earlier than the last goes in its place at the cost
    // of a log, however many wait after it (200,000 taps at one time).
    std::priority_queue<ScheduledKey> scheduled_;
    std::uint64_t scheduledCount_ = 0;

    // Every clocked unit is up to here; the clock's Due() is the earliest
    // time AdvanceTo has work to do.
    Nanoseconds advancedTo_ = 0;
    // Since the last display memory write that told the beam, only writes
    // have been made, the units have not been brought on, and no access is
    // being recorded: the spin detector stands at Other, and the beam knows
    // the adapter has changed. Writes then need only store and charge.
    bool plainWrites_ = false;
    bool outputToConsole_ = false;
    bool outputCopiedToHost_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopRequested_{false};
    HostInputQueue hostInput_;  // guarded by mutex_
};
