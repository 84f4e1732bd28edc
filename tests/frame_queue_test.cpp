// The way of the model's pictures to the screen: none lost, none late, with
// the model at 70.086 Hz and the host display at 60 Hz.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/kit/frame_queue.h"
#include "platform/window/present_pacer.h"

namespace {

QueuedFrame Frame(std::int64_t number, std::uint64_t hash) {
    return {number, hash, std::make_unique<Picture>()};
}

std::vector<std::int64_t> TakeAll(FrameQueue& queue) {
    std::vector<std::int64_t> numbers;
    while (std::optional<QueuedFrame> frame = queue.Take()) {
        numbers.push_back(frame->number);
    }
    return numbers;
}

TEST(FrameQueue, KeepsEveryDistinctPictureInOrder) {
    FrameQueue queue(FramePolicy::EveryPicture, 8);
    EXPECT_TRUE(queue.Empty());
    // Frames 1, 2, 3 of the animation and back: 2 and 1 again are new
    // pictures after 3, so they are shown again.
    const std::uint64_t hashes[] = {10, 11, 12, 13, 12, 11, 10};
    for (std::int64_t i = 0; i < 7; ++i) {
        queue.Push(Frame(i, hashes[i]));
    }
    EXPECT_FALSE(queue.Empty());
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Dropped(), 0u);
}

TEST(FrameQueue, APictureEqualToTheLastQueuedIsNotQueuedAgain) {
    FrameQueue queue(FramePolicy::EveryPicture, 8);
    queue.Push(Frame(0, 10));
    queue.Push(Frame(1, 10));
    queue.Push(Frame(2, 11));
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{0, 2}));
    // Also after the last one was taken: the screen already shows it.
    queue.Push(Frame(3, 11));
    EXPECT_TRUE(queue.Empty());
    queue.Push(Frame(4, 10));
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{4}));
}

TEST(FrameQueue, PastItsCapacityTheOldestWaitingPictureGoesAndIsCounted) {
    FrameQueue queue(FramePolicy::EveryPicture, 3);
    for (std::int64_t i = 0; i < 5; ++i) {
        queue.Push(Frame(i, static_cast<std::uint64_t>(100 + i)));
    }
    EXPECT_EQ(queue.Dropped(), 2u);
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{2, 3, 4}));
}

TEST(FrameQueue, TheLatestPicturePolicyKeepsOnlyTheNewestAndCountsNoLoss) {
    FrameQueue queue(FramePolicy::LatestPicture);
    const std::uint64_t hashes[] = {10, 11, 12, 12};
    for (std::int64_t i = 0; i < 4; ++i) {
        queue.Push(Frame(i, hashes[i]));
    }
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{2}));
    EXPECT_EQ(queue.Dropped(), 0u);
    queue.Push(Frame(4, 13));
    EXPECT_EQ(TakeAll(queue), (std::vector<std::int64_t>{4}));
}

// The window's loop against a simulated display: pictures arrive when the
// model completes them; the loop presents the next one whenever the pacer
// allows, waking half a millisecond late.
// With vertical sync a present blocks until the next blank and shows there;
// without it the display latches the latest present at each refresh.
struct Showing {
    std::int64_t number;
    std::int64_t refresh;  // the host refresh at which it first reached the screen
};

std::int64_t RefreshAtOrAfter(Nanoseconds time, Nanoseconds phase, Nanoseconds period) {
    return (time - phase + period - 1) / period;
}

std::vector<Showing> Simulate(const std::vector<std::int64_t>& modelFrames, Nanoseconds phase, bool verticalSync) {
    const Nanoseconds period = RefreshPeriodOf(60);
    const Nanoseconds step = 50'000;
    const Nanoseconds wakeLate = 500'000;
    FrameQueue queue(FramePolicy::EveryPicture);
    PresentPacer pacer(period, verticalSync);
    std::vector<Showing> shown;
    std::vector<std::pair<Nanoseconds, std::int64_t>> presents;
    std::size_t next = 0;
    std::size_t taken = 0;
    Nanoseconds busyUntil = 0;
    const Nanoseconds end = LineStart(modelFrames.back() + 10, 0);
    for (Nanoseconds now = 0; now < end; now += step) {
        while (next < modelFrames.size() && LineStart(modelFrames[next], DisplayEndLine) <= now) {
            queue.Push(Frame(modelFrames[next], static_cast<std::uint64_t>(next)));
            ++next;
        }
        if (queue.Empty()) {
            continue;
        }
        const Nanoseconds arrived = LineStart(modelFrames[taken], DisplayEndLine);
        if (now < std::max(arrived, busyUntil) + wakeLate || pacer.WaitFrom(now - wakeLate) > 0) {
            continue;
        }
        ++taken;
        const std::int64_t number = queue.Take()->number;
        pacer.Presenting(now);
        if (verticalSync) {
            const std::int64_t blank = RefreshAtOrAfter(now + 1, phase, period);
            busyUntil = phase + blank * period;
            shown.push_back({number, blank});
        } else {
            presents.emplace_back(now, number);
        }
    }
    // Without sync: at each refresh the display shows the latest present.
    for (std::size_t i = 0; i < presents.size(); ++i) {
        const std::int64_t latch = RefreshAtOrAfter(presents[i].first, phase, period);
        const bool replacedFirst = i + 1 < presents.size() &&
                                   RefreshAtOrAfter(presents[i + 1].first, phase, period) == latch;
        if (!replacedFirst) {
            shown.push_back({presents[i].second, latch});
        }
    }
    return shown;
}

TEST(FramePacing, EveryAnimationFrameReachesA60HzScreenInOrderAndAtMostOneRefreshLate) {
    // The opening picture, then the longest run the program makes: frames 1,
    // 2 and 3 on consecutive refreshes, Space let go at once, then 2, 1 and
    // the restored scene.
    std::vector<std::int64_t> modelFrames = {4};
    for (std::int64_t n = 70; n < 76; ++n) {
        modelFrames.push_back(n);
    }
    const Nanoseconds period = RefreshPeriodOf(60);
    for (const bool verticalSync : {true, false}) {
        for (Nanoseconds phase = 0; phase < period; phase += period / 17) {
            const std::vector<Showing> shown = Simulate(modelFrames, phase, verticalSync);
            const std::string where =
                std::string(verticalSync ? "vsync" : "no vsync") + ", phase " + std::to_string(phase);
            ASSERT_EQ(shown.size(), modelFrames.size()) << where;
            for (std::size_t i = 0; i < shown.size(); ++i) {
                EXPECT_EQ(shown[i].number, modelFrames[i]) << where;
                const std::int64_t due = RefreshAtOrAfter(LineStart(modelFrames[i], DisplayEndLine), phase, period);
                EXPECT_LE(shown[i].refresh - due, 1) << where << ", frame " << modelFrames[i];
                if (i > 0) {
                    EXPECT_GT(shown[i].refresh, shown[i - 1].refresh) << where;
                }
            }
        }
    }
}

}  // namespace
