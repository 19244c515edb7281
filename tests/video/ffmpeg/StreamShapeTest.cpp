// The display shape of a clip from its coded size, pixel aspect and display matrix.

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/display.h>
}

#include "platform/video/ffmpeg/StreamShape.h"

namespace tp::video {
namespace {

struct MatrixCase {
    const char* what;
    double clockwise;  // degrees, as av_display_rotation_set takes them
    bool hflip, vflip;
    // Clockwise quarter turns, 0 to 3, counted after any mirroring, so -90 degrees is expected as
    // 3.
    int quarterTurns;
    bool mirrored;
};

// Builds each matrix with FFmpeg's own helpers and checks how ShapeOf splits it into a mirror and
// turns. A top-to-bottom flip equals a left-to-right mirror followed by a half turn, hence 2 and
// mirrored; both flips together cancel the mirror and leave the half turn.
TEST(StreamShape, TheDisplayMatrixTurnsAndMirrorsThePicture) {
    const MatrixCase cases[] = {
        {"none", 0, false, false, 0, false},
        {"a phone held upright", 90, false, false, 1, false},
        {"upside down", 180, false, false, 2, false},
        {"held the other way", -90, false, false, 3, false},
        {"mirrored", 0, true, false, 0, true},
        {"flipped top to bottom", 0, false, true, 2, true},
        {"both flips are a half turn", 0, true, true, 2, false},
        // The matrix mirrors after turning; that is a mirror first and the opposite turn.
        {"turned, then mirrored", 90, true, false, 3, true},
        {"nearly a quarter turn", 88, false, false, 1, false},
    };
    for (const MatrixCase& c : cases) {
        std::int32_t m[9];
        // Sets all nine entries, so m may start uninitialised and the flip has to come second.
        av_display_rotation_set(m, c.clockwise);
        av_display_matrix_flip(m, c.hflip, c.vflip);
        const DisplayShape s = ShapeOf(1920, 1080, 1, 1, m);
        EXPECT_EQ(s.quarterTurns, c.quarterTurns) << c.what;
        EXPECT_EQ(s.mirrored, c.mirrored) << c.what;
        // One or three quarter turns swap the sides: 1920x1080 is shown as 1080x1920.
        const bool sideways = c.quarterTurns % 2 == 1;
        EXPECT_EQ(s.width, sideways ? 1080 : 1920) << c.what;
        EXPECT_EQ(s.height, sideways ? 1920 : 1080) << c.what;
    }
}

// Only the width is scaled: 720 * 16 / 15 = 768, with the height still 576.
TEST(StreamShape, PixelAspectStretchesTheWidth) {
    struct {
        int w, h, num, den, width, height;
    } const cases[] = {
        {640, 720, 2, 1, 1280, 720},     // anamorphic 16:9
        {720, 576, 16, 15, 768, 576},    // PAL 4:3
        {1440, 1080, 4, 3, 1920, 1080},  // HDV
        {1280, 720, 0, 1, 1280, 720},    // unknown
        {1280, 720, 1, 0, 1280, 720},    // broken
        {1280, 720, 100, 1, 1280, 720},  // past any real camera: square
    };
    for (const auto& c : cases) {
        const DisplayShape s = ShapeOf(c.w, c.h, c.num, c.den, nullptr);
        EXPECT_EQ(s.width, c.width) << c.w << "x" << c.h << " at " << c.num << ":" << c.den;
        EXPECT_EQ(s.height, c.height) << c.w << "x" << c.h << " at " << c.num << ":" << c.den;
    }
    std::int32_t upright[9];
    av_display_rotation_set(upright, 90);
    // The stretch applies before the turn: 640 becomes 1280, then the sides swap to 720x1280. The
    // other order would give 1440x640.
    const DisplayShape s = ShapeOf(640, 720, 2, 1, upright);
    EXPECT_EQ(s.width, 720);
    EXPECT_EQ(s.height, 1280);
}

TEST(StreamShape, ANonsenseMatrixOrSizeIsIgnored) {
    // The four entries that turn and scale are zero, so the matrix squashes the picture to a point
    // and holds no direction to read.
    const std::int32_t flat[9] = {0, 0, 0, 0, 0, 0, 0, 0, 1 << 30};
    const DisplayShape s = ShapeOf(320, 240, 1, 1, flat);
    EXPECT_EQ(s.quarterTurns, 0);
    EXPECT_FALSE(s.mirrored);
    EXPECT_EQ(s.width, 320);
    EXPECT_EQ(ShapeOf(0, 240, 1, 1, nullptr).width, 0);
}

}  // namespace
}  // namespace tp::video
