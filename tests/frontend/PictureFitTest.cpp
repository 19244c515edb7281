// A clip's picture fitted into the canvas by its display shape.

#include <gtest/gtest.h>

#include "platform/frontend/PictureFit.h"

namespace tp::frontend {
namespace {

// Checks that FitPicture scales a clip to the largest size that keeps its shape inside a box and
// centres it there, with an empty result when there is nothing to fit.
struct FitCase {
    const char* what;
    int width, height;
    PixelRect box, fitted;
};

// For 1080 by 1920 in the canvas, the width is 720 * 1080 / 1920 = 405, and the left bar is 875 /
// 2, rounded down to 437. In the 640 by 360 box, the width 202.5 rounds up to 203.
TEST(PictureFit, KeepsTheDisplayShapeWithBarsOnTheLongSides) {
    const PixelRect canvas{0, 0, 1280, 720};
    const FitCase cases[] = {
        {"16:9 fills the canvas", 1920, 1080, canvas, {0, 0, 1280, 720}},
        {"an upright phone clip is pillarboxed", 1080, 1920, canvas, {437, 0, 405, 720}},
        {"4:3 is pillarboxed", 640, 480, canvas, {160, 0, 960, 720}},
        {"scope 2.39:1 is letterboxed", 1920, 804, canvas, {0, 92, 1280, 536}},
        {"a small picture is scaled up", 320, 180, canvas, {0, 0, 1280, 720}},
        {"the box's own place counts", 1080, 1920, {100, 50, 640, 360}, {318, 50, 203, 360}},
        {"a square in an odd box is centred on whole pixels",
         10,
         10,
         {0, 0, 101, 50},
         {25, 0, 50, 50}},
    };
    for (const FitCase& c : cases) {
        EXPECT_EQ(FitPicture(c.box, c.width, c.height), c.fitted) << c.what;
    }
}

// A zero or negative clip size and a box without width must all give an empty result.
TEST(PictureFit, NothingToFitGivesAnEmptyRectangle) {
    EXPECT_EQ(FitPicture({0, 0, 1280, 720}, 0, 720).w, 0);
    EXPECT_EQ(FitPicture({0, 0, 1280, 720}, 1280, -1).h, 0);
    EXPECT_EQ(FitPicture({0, 0, 0, 720}, 1280, 720).w, 0);
}

}  // namespace
}  // namespace tp::frontend
