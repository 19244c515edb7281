#include "platform/frontend/PictureClock.h"

#include <gtest/gtest.h>

namespace {

using tp::frontend::PictureClock;

const int kClipA = 0;
const int kClipB = 0;  // another object: only the address tells clips apart

TEST(PictureClock, KeepsTheClipsTimeWhileTheSoundIsCloseOrHeardLate) {
    PictureClock clock;
    // A new clip's sound is first heard a device buffer late: the picture does not wait.
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.000, true, -0.021), 0.000);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.050, true, 0.025), 0.050);
    // Wobbles within the lead step move nothing.
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.100, true, 0.112), 0.100);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.150, false, 0), 0.150);
}

TEST(PictureClock, FollowsSoundAheadInStepsAndWaitsForSoundFarBehind) {
    PictureClock clock;
    clock.At(&kClipA, 0.0, true, 0.0);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 1.000, true, 1.020), 1.020);
    // Near the new lead the picture keeps an even step again.
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 1.100, true, 1.110), 1.120);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 1.200, true, 1.230), 1.220);
    // Sound stuck well behind the picture: the picture waits for it.
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 1.500, true, 1.300), 1.300);
}

TEST(PictureClock, AnotherClipOrTheSameOneStartedAgainStartsInStep) {
    PictureClock clock;
    clock.At(&kClipA, 0.0, true, 0.0);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 2.0, true, 2.05), 2.05);
    EXPECT_DOUBLE_EQ(clock.At(&kClipB, 0.0, true, -0.02), 0.0);
    EXPECT_DOUBLE_EQ(clock.At(&kClipB, 2.0, true, 2.05), 2.05);
    EXPECT_DOUBLE_EQ(clock.At(&kClipB, 0.0, true, 0.0), 0.0) << "played again from the start";
}

TEST(PictureClock, CountsFromTheFirstPictureAskedFor) {
    // Started by an answer between two frames, the clip is a display frame old at its first.
    PictureClock clock;
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.0167, true, -0.021), 0.0);
    EXPECT_DOUBLE_EQ(clock.At(&kClipA, 0.0500, true, 0.010), 0.0333);
}

}  // namespace
