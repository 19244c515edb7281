// A clip's display shape is the same whichever source reads it: the headless timeline (and so
// lint) from the file's header, the decoded sources from the frames.

#include <gtest/gtest.h>

#include "platform/video/FfmpegBackend.h"
#include "platform/video/TimelineSource.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

TEST(DisplayShape, EverySourceReportsTheTurnedAnamorphicSize) {
    if (!test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found";
    // 640x360 stored with pixels twice as wide as high (1280x360), then a quarter turn.
    std::string path = test::MadeClipPath(
        "turned-anamorphic.mp4",
        "-f lavfi -i testsrc2=size=640x360:rate=30:duration=0.5 -vf setsar=2 -c:v libx264 "
        "-preset ultrafast -pix_fmt yuv420p");
    ASSERT_FALSE(path.empty());
    const std::int32_t clockwise[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    ASSERT_TRUE(test::SetTrackMatrix(path, clockwise));

    std::string error;
    TimelineBackend timeline;
    FfmpegBackend exact(FfmpegBackend::Timing::Exact), realTime(FfmpegBackend::Timing::RealTime);
    for (ClipBackend* backend :
         {static_cast<ClipBackend*>(&timeline), static_cast<ClipBackend*>(&exact),
          static_cast<ClipBackend*>(&realTime)}) {
        auto source = backend->Open(path, 0, error);
        ASSERT_NE(source, nullptr) << error;
        const DisplayShape shape = source->displayShape();
        EXPECT_EQ(shape.width, 360);
        EXPECT_EQ(shape.height, 1280);
        EXPECT_EQ(shape.quarterTurns, 1);
        EXPECT_FALSE(shape.mirrored);
    }
}

}  // namespace
}  // namespace tp::video
