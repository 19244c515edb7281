// The canvas fits the window whole, centred, and window points map back onto it.

#include <gtest/gtest.h>

#include "platform/frontend/CanvasView.h"

namespace tp::frontend {
namespace {

TEST(CanvasView, LetterboxesAndMapsPointsBack) {
    struct Case {
        int pw, ph, ww, wh;
        float scale;
        ui::RectF viewport;
    } cases[] = {
        {1280, 720, 1280, 720, 1.0f, {0, 0, 1280, 720}},
        {1920, 1080, 1920, 1080, 1.5f, {0, 0, 1920, 1080}},
        {1000, 1000, 1000, 1000, 1000.0f / 1280, {0, 218, 1000, 563}},   // bars above and below
        {2000, 720, 2000, 720, 1.0f, {360, 0, 1280, 720}},                // bars at the sides
        {2560, 1440, 1280, 720, 2.0f, {0, 0, 2560, 1440}},               // high density
    };
    for (const auto& c : cases) {
        CanvasView v;
        v.Fit(c.pw, c.ph, c.ww, c.wh);
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.pw << "x" << c.ph;
        ui::RectF r = v.viewport();
        EXPECT_EQ(r.x, c.viewport.x) << c.pw << "x" << c.ph;
        EXPECT_EQ(r.y, c.viewport.y) << c.pw << "x" << c.ph;
        EXPECT_NEAR(r.w, c.viewport.w, 1) << c.pw << "x" << c.ph;
        EXPECT_NEAR(r.h, c.viewport.h, 1) << c.pw << "x" << c.ph;

        // The window's centre is the canvas's centre; a window corner in a bar is off it.
        float x = 0, y = 0;
        EXPECT_TRUE(v.ToCanvas(c.ww / 2.0f, c.wh / 2.0f, x, y));
        EXPECT_NEAR(x, 640, 1);
        EXPECT_NEAR(y, 360, 1);
        EXPECT_TRUE(v.FractionToCanvas(0.5f, 0.5f, x, y));
        EXPECT_NEAR(x, 640, 1);
        const bool bars = r.x > 0 || r.y > 0;
        EXPECT_EQ(v.ToCanvas(0.5f, 0.5f, x, y), !bars) << c.pw << "x" << c.ph;
    }
}

}  // namespace
}  // namespace tp::frontend
