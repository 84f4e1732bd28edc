// The machine's clock. The virtual one charges each operation what it would
// take on a PC and jumps a wait to its end: runs are deterministic. The host
// one follows the host's real time through a TimeSource and sleeps in it.
// Only the machine's own thread moves either, apart from HostNow().
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/pc/time_source.h"

enum class ClockKind : std::uint8_t { Virtual, Real };

class Clock {
public:
    virtual ~Clock() = default;

    Nanoseconds Now() const { return charges_ ? due_ - credit_ : now_; }
    // When the machine next has work to do: Charge() says when it is reached.
    Nanoseconds Due() const { return due_; }
    void SetDue(Nanoseconds due) {
        if (charges_) {
            credit_ = due - Now();
        }
        due_ = due;
    }
    // One operation, which took `cost` on a PC. True when the time has
    // reached Due(). The host's time is read at every port read and once the
    // operations since the last read would have taken ChargedPerTimeRead on a
    // PC: reading it costs some 20 ns, and the thousand or so operations of a
    // copy that add up to that take about 1.5 us here, a twentieth of a scan
    // line. Inline: every operation calls it, and on either clock it is one
    // subtraction from the credit left until the next thing to do.
    bool Charge(Nanoseconds cost) {
        credit_ -= cost;
        if (credit_ > 0) [[likely]] {
            return false;
        }
        return charges_ || ReadTime();
    }
    static constexpr Nanoseconds ChargedPerTimeRead = 512'000;

    // The host clock takes up the host's time; the virtual one has none.
    virtual void Catch() = 0;
    // Waits until `deadline` (Never: no end) or until `ready` holds, which
    // `lock` guards and `wake` is told of. False when the wait cannot end:
    // the virtual clock's limit comes first, and the clock stands at it.
    virtual bool WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds deadline,
                           const std::function<bool()>& ready) = 0;
    // The host's time since the clock was made, from any thread.
    Nanoseconds HostNow() const { return source_.Now() - start_; }
    // Virtual clock: when runs end; the host's time has no end.
    virtual void SetLimit(Nanoseconds limit) = 0;
    // Virtual clock: time moves on, as for a program busy elsewhere.
    void AdvanceBy(Nanoseconds by) {
        if (charges_) {
            credit_ -= by;
        }
    }

protected:
    Clock(bool charges, TimeSource& source) : source_(source), start_(source.Now()), charges_(charges) {}
    // The virtual clock's time moves to `time`.
    void SetVirtualNow(Nanoseconds time) { credit_ = due_ - time; }
    TimeSource& source_;
    const Nanoseconds start_;
    Nanoseconds now_ = 0;  // the host clock's: its time at the last read

private:
    // The host clock's read, once its credit has run out: true when its time
    // has reached Due().
    bool ReadTime();

    const bool charges_;
    Nanoseconds due_ = Never;
    // What operations may still cost before Due() (virtual clock), or before
    // the host's time is read again; the virtual clock's time is what stands
    // between the two.
    Nanoseconds credit_ = charges_ ? Never : 0;
};

class VirtualClock final : public Clock {
public:
    // `source` only for HostNow().
    explicit VirtualClock(TimeSource& source) : Clock(true, source) {}
    void Catch() override {}
    bool WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds deadline,
                   const std::function<bool()>& ready) override;
    void SetLimit(Nanoseconds limit) override { limit_ = limit; }

private:
    Nanoseconds limit_ = Never;
};

class HostClock final : public Clock {
public:
    // Time 0 is now, in `source`'s time.
    explicit HostClock(TimeSource& source) : Clock(false, source) {}
    void Catch() override;
    bool WaitUntil(std::condition_variable& wake, std::unique_lock<std::mutex>& lock, Nanoseconds deadline,
                   const std::function<bool()>& ready) override;
    void SetLimit(Nanoseconds) override {}
};

std::unique_ptr<Clock> MakeClock(ClockKind kind, TimeSource& source);
