// Our PC: the VGA, the video BIOS, the keyboard and the DOS process on one
// clock, behind the program's hardware operations (display/hardware.h).
//
// The clock is either virtual (each operation costs what it would on a PC,
// and a spin that can only wait jumps to its end: deterministic runs) or the
// host's real time. Where the program spins on port 60h or 3DAh, the machine
// waits (sleeps, or jumps the virtual clock) until the next key byte or
// retrace instead; every value the program reads is one the hardware could
// have given at that moment.
#pragma once

#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/pc/beam.h"
#include "platform/pc/dos_process.h"
#include "platform/pc/frame_timing.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/scan_out.h"
#include "platform/pc/time_source.h"
#include "platform/pc/vga_adapter.h"
#include "platform/pc/video_bios.h"

enum class ClockKind : std::uint8_t { Virtual, Real };

// One picture the beam drew that differs from the one before; the first frame
// is always presented. It is handed over at the refresh's display end.
struct PresentedFrame {
    std::int64_t number;  // refreshes since the machine started, from 0
    Nanoseconds time;  // when the beam had scanned its last changed line
    std::uint64_t hash;
    const Picture& picture;
};

// What a front end hears from the machine, on the thread that runs the
// program. The defaults do nothing. A host must not call into the machine
// while holding a lock that these callbacks take.
class MachineHost {
public:
    virtual ~MachineHost() = default;
    virtual void OnFrame(const PresentedFrame&) {}
    virtual void OnKeyEvent(const KeyEventRecord&) {}
};

// Every access the program makes, when a test asks for them.
struct Access {
    enum class Kind : std::uint8_t { SetMode, PortWrite8, PortWrite16, PortRead, MemoryWrite, MemoryRead };
    Kind kind;
    std::uint16_t where;  // port, or offset in display memory
    std::uint16_t value;
};

struct RunOutcome {
    enum class Ending : std::uint8_t { Exited, TimeLimit, Stopped };
    Ending ending;
    std::uint8_t status;  // the exit status, when Exited
    Nanoseconds time;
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
    // sees a break. Safe to call from a signal handler; takes effect at the
    // program's next port read.
    void SendBreak();
    // The same from a thread: also wakes a program that waits on the real
    // clock, which a signal handler cannot do.
    void SendBreakNow();
    void Stop();

    void SetTimeLimit(Nanoseconds limit);
    void SetStandardOutput(int fd);
    void RecordAccesses(std::vector<Access>* log);

    // The hardware operations, for display/hardware.h on the host.
    void SetVideoMode(std::uint8_t mode);
    void WritePort8(std::uint16_t port, std::uint8_t value);
    void WritePort16(std::uint16_t port, std::uint16_t value);
    std::uint8_t ReadPort8(std::uint16_t port);
    std::uint8_t ReadScanByte();
    std::uint8_t ReadDisplay(std::uint16_t offset);
    void WriteDisplay(std::uint16_t offset, std::uint8_t value);
    void WriteStandardOutput(const char* text, std::uint16_t length);
    [[noreturn]] void EndProcess(std::uint8_t status);

    // State, for tests and front ends on the program's thread.
    VgaAdapter& Vga() { return *vga_; }
    const FrameClock& Frames() const { return frames_; }
    Nanoseconds Now() const { return now_; }
    // Real clock: the machine's time at this moment, from any thread; front
    // ends stamp what they present with it.
    Nanoseconds RealNow() const;
    // Virtual clock only: move time forward, as a program busy elsewhere would.
    void AdvanceTime(Nanoseconds by);

    // Real clock: the host's time is read once this many operations, a
    // small fraction of a scan line on any host that runs the program at a
    // PC's speed or faster, so the beam is caught up as often as a line needs.
    static constexpr int OperationsPerTimeRead = 256;

    // The machine the hardware operations reach on this thread.
    static Machine* Current();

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
        PcKey key;
        bool down;
    };

    void OnKeyEvent(const KeyEventRecord& record) override;
    void QueueHostKey(PcKey key, bool down);
    // When the next scripted key event is due, or Never.
    Nanoseconds NextScheduledKey() const;
    void ApplyKey(const ScheduledKey& event, Nanoseconds at);
    // Each operation: the clock moves on (by its cost, or to the host's
    // time), and the units due by then are brought up to it.
    void Tick(Nanoseconds cost) {
        if (clock_ == ClockKind::Virtual) {
            now_ += cost;
            if (now_ >= deadline_) [[unlikely]] {
                AdvanceTo(now_);
            }
        } else if (--untilTimeRead_ <= 0) [[unlikely]] {
            // The host's time moves only here, and the units with it.
            ReadHostTime();
        }
    }
    void ReadHostTime();
    // Brings every clocked unit up to `time`: key events, bytes, repeats and
    // the pictures completed on the way, in time order.
    void AdvanceTo(Nanoseconds time);
    void PresentIfChanged();
    // The process ended: the screen goes on showing what it left, which the
    // beam draws within two refreshes. Only those display ends are run; key
    // events after the end are not the program's.
    void ShowWhatTheProgramLeft();
    // After an operation that changed what the beam shows. The beam's lines
    // are among the units AdvanceTo brings up to time while it is busy, so
    // every line begun before an operation is composed before it runs.
    void MarkChanged(bool colours) {
        if (beam_.Changed(colours)) [[unlikely]] {
            BeamWoke();
        }
    }
    void BeamWoke();
    // The frame timing follows the registers from a mode set, and from the
    // display end after a program changed them.
    void RetimeIfChanged(Nanoseconds time);
    // Called with the lock held: picks up host input and checks for a stop.
    void Sync(std::unique_lock<std::mutex>& lock);
    // Waits (real clock) or jumps (virtual clock) until `deadline`, a key byte
    // or a stop, whichever is first.
    void WaitUntil(std::unique_lock<std::mutex>& lock, Nanoseconds deadline);
    void Log(Access::Kind kind, std::uint16_t where, std::uint16_t value) {
        if (log_ != nullptr) [[unlikely]] {
            Record(kind, where, value);
        }
    }
    void Record(Access::Kind kind, std::uint16_t where, std::uint16_t value);

    const ClockKind clock_;
    MachineHost& host_;
    TimeSource& time_;
    std::unique_ptr<VgaAdapter> vga_;
    FrameClock frames_;
    Beam beam_{frames_};
    BiosVideoState bios_;
    Keyboard keyboard_;
    DosProcess process_;
    std::vector<ScheduledKey> scheduled_;
    std::size_t nextScheduled_ = 0;

    Nanoseconds now_ = 0;
    Nanoseconds limit_ = Never;
    Nanoseconds advancedTo_ = 0;  // every clocked unit is up to here
    Nanoseconds deadline_ = 0;  // earliest time AdvanceTo has work to do
    Nanoseconds nextDisplayEnd_ = 0;
    std::int64_t lastRetraceReported_ = -1;
    std::uint64_t deliveredAtLastRead_ = 0;
    // A spin is a run of reads of one port with nothing else in between. Only
    // a spin that can no longer see anything new waits.
    enum class LastOperation : std::uint8_t { Other, ScanRead, StatusReadClear };
    LastOperation last_ = LastOperation::Other;
    int unchangedScanReads_ = 0;
    int untilTimeRead_ = 0;
    std::vector<Access>* log_ = nullptr;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> breakRequested_{false};
    // Real clock: host key events not yet applied, at most as many as the
    // keyboard's buffer has bytes (more could not all reach the port).
    static constexpr std::size_t HostInputCapacity = KeyboardBufferBytes;
    std::deque<ScheduledKey> hostInput_;
    bool hostInputLost_ = false;
    Nanoseconds lostAt_ = 0;  // the newest event lost
    std::bitset<PcKeyCount> lostReleases_;  // keys whose last lost event let them go
    Nanoseconds realStart_ = 0;  // the time source's reading at time 0
};
