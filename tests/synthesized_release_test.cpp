// Releases made up from a terminal's repeats.
#include <gtest/gtest.h>

#include "platform/terminal/synthesized_release.h"

namespace {

using Clock = SynthesizedRelease::Clock;
using std::chrono::milliseconds;

const Clock::time_point T0{};

TEST(SynthesizedRelease, ATapIsReleasedWhenNoRepeatCame) {
    SynthesizedRelease releases;
    const auto change = releases.Typed(PcKey::Space, T0);
    EXPECT_EQ(change.press, PcKey::Space);
    EXPECT_EQ(change.release, std::nullopt);
    EXPECT_EQ(releases.Expire(T0 + SynthesizedRelease::FirstRepeatWait - milliseconds(1)), std::nullopt);
    EXPECT_EQ(releases.Expire(T0 + SynthesizedRelease::FirstRepeatWait), PcKey::Space);
    EXPECT_EQ(releases.Deadline(), std::nullopt);
}

// A held key: press, the terminal's delay, then repeats at its rate. The key
// stays down through all of them and is let go a few intervals after the
// last, never sooner than the shortest gap.
TEST(SynthesizedRelease, AHeldKeyStaysDownWhileItRepeats) {
    struct Rate {
        int delay, interval, expectedGap;
    };
    for (const Rate rate : {Rate{500, 33, 150}, Rate{660, 40, 150}, Rate{250, 100, 300}, Rate{600, 250, 500}}) {
        SynthesizedRelease releases;
        releases.Typed(PcKey::Space, T0);
        Clock::time_point now = T0 + milliseconds(rate.delay);
        EXPECT_EQ(releases.Expire(now - milliseconds(1)), std::nullopt);
        for (int repeat = 0; repeat < 20; ++repeat) {
            EXPECT_EQ(releases.Typed(PcKey::Space, now).press, std::nullopt);
            EXPECT_EQ(releases.Expire(now + milliseconds(rate.interval)), std::nullopt) << rate.interval;
            now += milliseconds(rate.interval);
        }
        now -= milliseconds(rate.interval);
        EXPECT_EQ(releases.Deadline(), now + milliseconds(rate.expectedGap)) << rate.interval;
        EXPECT_EQ(releases.Expire(now + milliseconds(rate.expectedGap)), PcKey::Space);
    }
}

TEST(SynthesizedRelease, ANewKeyLetsGoOfTheOneBefore) {
    SynthesizedRelease releases;
    releases.Typed(PcKey::Space, T0);
    const auto change = releases.Typed(PcKey::Esc, T0 + milliseconds(100));
    EXPECT_EQ(change.release, PcKey::Space);
    EXPECT_EQ(change.press, PcKey::Esc);
    EXPECT_EQ(releases.ReleaseAll(), PcKey::Esc);
    EXPECT_EQ(releases.ReleaseAll(), std::nullopt);
}

}  // namespace
