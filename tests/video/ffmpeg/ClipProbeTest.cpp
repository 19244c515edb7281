/*
 * Checks that ProbeClipLength gives the length of a clip with sound and of a silent one, to within
 * 0.05 s.
 */
#include <gtest/gtest.h>

#include "platform/video/ffmpeg/ClipProbe.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

using test::TestClip;

TEST(ClipProbe, ReadsTheLengthFromTheContainer) {
    // The first pair spells out the type for both.
    for (auto [clip, seconds] : {std::pair{TestClip::Standard, 2.0}, {TestClip::Silent, 1.0}}) {
        TP_REQUIRE_CLIP(path, clip);
        std::string error;
        std::optional<double> length = ProbeClipLength(path, error);
        ASSERT_TRUE(length.has_value()) << error;
        EXPECT_NEAR(*length, seconds, 0.05) << path;
    }
}

}  // namespace
}  // namespace tp::video
