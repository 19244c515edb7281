// A variable-rate clip whose file states a length ending before its last frame starts (as
// B-frames and a variable rate leave it) still shows every frame before it ends.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/video/FfmpegBackend.h"
#include "platform/video/ffmpeg/ClipProbe.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

// 60 fps for half a second, then 30 fps: 45 frames, the last at 0.967 s.
constexpr int kFrames = 45;

std::string ShortStatedClip() {
    return test::MadeClipPath(
        "variable-rate.mp4",
        "-f lavfi -i \"testsrc2=size=160x90:rate=60:duration=1,"
        "select='if(mod(floor(n/30)\\,2)\\,not(mod(n\\,2))\\,1)'\" -fps_mode vfr -c:v libx264 "
        "-preset veryfast -bf 2");
}

// The frames shown playing on a 60 Hz clock until the clip says it has ended.
int LastFrameShown(ClipSource& clip, bool realTime) {
    int last = -1;
    clip.Start();
    for (int tick = 0; tick < 600 && tick / 60.0 < clip.length(); ++tick) {
        // The real-time decoder works ahead on its own thread; give it the time it would have.
        if (realTime) std::this_thread::sleep_for(std::chrono::milliseconds(16));
        last = std::max(last, clip.PictureAt(tick / 60.0)->number);
    }
    clip.Stop();
    return last;
}

TEST(VariableRate, EveryFrameShowsBeforeTheClipEnds) {
    if (!test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found";
    const std::string path = ShortStatedClip();
    ASSERT_FALSE(path.empty());
    std::string error;
    const auto stated = ProbeClipLength(path, error);
    ASSERT_TRUE(stated) << error;
    ASSERT_LT(*stated, 0.966) << "the file should state a length short of its last frame";

    for (auto timing : {FfmpegBackend::Timing::Exact, FfmpegBackend::Timing::RealTime}) {
        FfmpegBackend backend(timing);
        auto clip = backend.Open(path, 0, error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(LastFrameShown(*clip, timing == FfmpegBackend::Timing::RealTime), kFrames - 1);
        EXPECT_NEAR(clip->length(), 0.983, 0.002);
    }
}

}  // namespace
}  // namespace tp::video
