/*
 * Checks the thread count VideoThreadsFor picks from picture size, frame rate and cores, one table
 * row at a time.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "platform/video/ffmpeg/DecoderThreads.h"

namespace tp::video {
namespace {

struct Case {
    const char* what;
    int width;
    int height;
    double fps;
    unsigned cores;
    int threads;
};

// 1440p60 is about 221 million pixels a second and gets one thread; 2160p30, about 249 million,
// gets three, or two on two cores. Two negative sides multiply to a positive area, yet must still
// give one.
TEST(DecoderThreads, FollowThePixelRateWithinTheirBounds) {
    const Case cases[] = {
        {"720p30", 1280, 720, 30, 16, 1},
        {"1080p30", 1920, 1080, 30, 16, 1},
        {"1440p60", 2560, 1440, 60, 16, 1},
        {"2160p30", 3840, 2160, 30, 16, 3},
        {"2160p30 on two cores", 3840, 2160, 30, 2, 2},
        {"2160p30, cores unknown", 3840, 2160, 30, 0, 1},
        {"2160p at no known rate counts as 30", 3840, 2160, std::nan(""), 16, 3},
        {"a header's largest size", INT_MAX, INT_MAX, 240, 64, 8},
        {"both sides negative", INT_MIN, INT_MIN, 30, 16, 1},
        {"no pixels", 0, 1080, 30, 16, 1},
        {"an endless rate", 1920, 1080, INFINITY, 16, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VideoThreadsFor(c.width, c.height, c.fps, c.cores), c.threads) << c.what;
    }
}

}  // namespace
}  // namespace tp::video
