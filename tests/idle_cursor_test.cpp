/*
 * Checks when the mouse cursor is shown or hidden, with every time passed in as a number, so no
 * test sleeps. Each test creates a cursor at Start, feeds it movements or fullscreen changes at
 * later offsets, and asks Visible and HidesIn about chosen instants.
 */
#include <gtest/gtest.h>

#include "platform/window/idle_cursor.h"

namespace {

constexpr IdleCursor::Milliseconds Start = 50'000;
constexpr IdleCursor::Milliseconds Delay = IdleCursor::StillnessBeforeHiding;

TEST(IdleCursor, InAWindowItHidesAfterTwoStillSecondsAndMovementBringsItBack) {
    IdleCursor cursor(Start);
    EXPECT_TRUE(cursor.Visible(Start));
    EXPECT_EQ(cursor.HidesIn(Start + 500), Delay - 500);
    EXPECT_TRUE(cursor.Visible(Start + Delay - 1));
    EXPECT_FALSE(cursor.Visible(Start + Delay));
    // Once the cursor is hidden there is no hiding left to wait for, so the answer is no value
    // rather than zero.
    EXPECT_EQ(cursor.HidesIn(Start + Delay), std::nullopt);

    // Each movement starts the two seconds again.
    cursor.Moved(Start + 5000);
    EXPECT_TRUE(cursor.Visible(Start + 5000));
    cursor.Moved(Start + 6500);
    EXPECT_TRUE(cursor.Visible(Start + 5000 + Delay));
    // The last movement was at 6500, so 500 of the delay have passed by 7000.
    EXPECT_EQ(cursor.HidesIn(Start + 7000), Delay - 500);
    EXPECT_FALSE(cursor.Visible(Start + 6500 + Delay));
}

TEST(IdleCursor, FullscreenHidesItWhateverTheMouseDoesAndLeavingShowsItAgain) {
    IdleCursor cursor(Start);
    cursor.SetFullscreen(true, Start + 100);
    EXPECT_FALSE(cursor.Visible(Start + 100));
    cursor.Moved(Start + 200);
    EXPECT_FALSE(cursor.Visible(Start + 200));
    EXPECT_EQ(cursor.HidesIn(Start + 200), std::nullopt);

    // Back in the window long after the last movement: shown, then hidden
    // after the usual stillness.
    cursor.SetFullscreen(false, Start + 60'000);
    EXPECT_TRUE(cursor.Visible(Start + 60'000));
    EXPECT_EQ(cursor.HidesIn(Start + 60'000), Delay);
    EXPECT_FALSE(cursor.Visible(Start + 60'000 + Delay));
}

}  // namespace
