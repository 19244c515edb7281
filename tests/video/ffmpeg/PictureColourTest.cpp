// What a decoded frame's colour tags mean to the renderer, including tags a damaged or unusual
// file fills with numbers that name no value.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/video/ffmpeg/PictureConvert.h"

namespace tp::video {
namespace {

// Puts a number into an enum field as a decoder does, whatever the number.
template <class E>
void Store(E& field, int number) {
    std::memcpy(&field, &number, sizeof field);
}

TEST(PictureColour, TagsGiveTheMatrixAndRange) {
    struct Case {
        const char* what;
        int space, range, width, height;
        AVColorSpace matrix;
        bool full;
    };
    const Case cases[] = {
        {"tagged BT.709", AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, 640, 360, AVCOL_SPC_BT709, false},
        {"SMPTE 170M is BT.601", AVCOL_SPC_SMPTE170M, AVCOL_RANGE_JPEG, 1920, 1080,
         AVCOL_SPC_BT470BG, true},
        {"BT.2020 stays", AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG, 640, 360, AVCOL_SPC_BT2020_NCL,
         false},
        {"untagged SD", AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 640, 480, AVCOL_SPC_BT470BG,
         false},
        {"untagged HD", AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED, 1280, 720, AVCOL_SPC_BT709,
         false},
        // Found by fuzzing: an MPEG-4 part 2 header holding matrix 48.
        {"a matrix number that names none", 48, AVCOL_RANGE_MPEG, 640, 360, AVCOL_SPC_BT470BG,
         false},
        {"a range number that names none", AVCOL_SPC_BT709, 200, 1280, 720, AVCOL_SPC_BT709, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AVFrame frame{};
        frame.format = AV_PIX_FMT_YUV420P;
        frame.width = c.width;
        frame.height = c.height;
        Store(frame.colorspace, c.space);
        Store(frame.color_range, c.range);
        const FrameColour colour = ColourOf(frame);
        EXPECT_EQ(colour.matrix, c.matrix);
        EXPECT_EQ(colour.full, c.full);
    }
}

}  // namespace
}  // namespace tp::video
