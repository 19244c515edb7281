// Frames are made ahead of the display's refreshes and shown on them, whatever each takes.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/desktop/RefreshClock.h"

namespace tp::desktop {
namespace {

constexpr double kPeriod = 1.0 / 60;

// How many refreshes from the grid's origin `t` is; exact on the grid.
double Refreshes(double t) {
    return t / kPeriod;
}

TEST(RefreshClock, EachFrameIsForTheNextRefreshOnTheGridAndBegunItsLeadBefore) {
    RefreshClock clock(60, 0.0);
    double refresh = -1;
    double now = 0.0005;
    for (int i = 1; i <= 120; ++i) {
        refresh = clock.NextRefresh(now, refresh);
        EXPECT_NEAR(Refreshes(refresh), i, 1e-6) << "frame " << i;
        const double begin = clock.BeginFor(refresh);
        EXPECT_LT(begin, refresh);
        // A frame that takes a millisecond and presents on time.
        clock.Made(0.001);
        now = refresh + 0.0002;
    }
    EXPECT_NEAR(clock.lead(), 0.001 + RefreshClock::kMargin, 0.0005);
}

TEST(RefreshClock, ASlowFrameLengthensTheLeadAtOnceAndFastOnesShortenItSlowly) {
    RefreshClock clock(60, 0.0);
    for (int i = 0; i < 400; ++i) clock.Made(0.001);
    const double settled = clock.lead();
    EXPECT_NEAR(settled, 0.001 + RefreshClock::kMargin, 0.0002);
    clock.Made(0.009);
    EXPECT_DOUBLE_EQ(clock.lead(), 0.009 + RefreshClock::kMargin);
    clock.Made(0.001);
    EXPECT_GT(clock.lead(), 0.009) << "one fast frame undid the slow one's lead";
    for (int i = 0; i < 400; ++i) clock.Made(0.001);
    EXPECT_NEAR(clock.lead(), settled, 0.0005);
    // Never the whole refresh: a frame slower than that is late whatever it begins at.
    clock.Made(1.0);
    EXPECT_LT(clock.lead(), kPeriod);
}

TEST(RefreshClock, AfterAStallTheNextFrameIsForARefreshItCanStillMake) {
    RefreshClock clock(60, 0.0);
    const double first = clock.NextRefresh(0.0, -1);
    // The frame before ran 100 ms late: the refreshes it missed are skipped, not rushed.
    const double now = first + 0.1;
    const double next = clock.NextRefresh(now, first);
    EXPECT_GE(next, now + clock.lead());
    EXPECT_LT(next, now + clock.lead() + kPeriod);
    EXPECT_NEAR(Refreshes(next), std::round(Refreshes(next)), 1e-6) << "off the grid";
    // A frame begun just too late for a refresh waits for the one after.
    const double tight = clock.NextRefresh(next - clock.lead() + 0.0001, first);
    EXPECT_NEAR(tight - next, kPeriod, 1e-9);
}

TEST(RefreshClock, ThirtyFramesASecondHoldEachPictureForTwoRefreshes) {
    // The game's time advances to each frame's refresh, so a 30 fps clip's frame changes on
    // every other refresh, with no drawing time in its step.
    RefreshClock clock(60, 0.25);
    double refresh = -1;
    double now = 0.25;
    std::vector<int> shownFrames;
    for (int i = 0; i < 60; ++i) {
        refresh = clock.NextRefresh(now, refresh);
        const double clipTime = refresh - 0.25 + 0.5 * kPeriod;  // the look-ahead of half one
        shownFrames.push_back(static_cast<int>(std::floor(clipTime * 30 + 1e-9)));
        clock.Made(0.002 + 0.004 * (i % 3));
        now = refresh + 0.0001;
    }
    for (std::size_t i = 2; i < shownFrames.size(); ++i)
        EXPECT_EQ(shownFrames[i] - shownFrames[i - 2], 1) << "at refresh " << i;
}

}  // namespace
}  // namespace tp::desktop
