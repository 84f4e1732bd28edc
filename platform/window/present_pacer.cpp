#include "platform/window/present_pacer.h"

#include <limits>

namespace {

// An eighth of a refresh: room for the jitter of waking up, and still short
// of the next vertical blank.
constexpr Nanoseconds SyncedGapShortfallDivisor = 8;
constexpr int UnknownRefreshHertz = 60;

}  // namespace

PresentPacer::PresentPacer(Nanoseconds refreshPeriod, bool verticalSync)
    : gap_(verticalSync ? refreshPeriod - refreshPeriod / SyncedGapShortfallDivisor : refreshPeriod),
      next_(std::numeric_limits<Nanoseconds>::min()) {}

void PresentPacer::Presenting(Nanoseconds start) { next_ = start + gap_; }

Nanoseconds RefreshPeriodOf(int hertz) {
    return 1'000'000'000 / (hertz > 0 ? hertz : UnknownRefreshHertz);
}
