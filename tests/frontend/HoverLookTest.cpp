// Hover shows on every button: dark ones lighten, light ones (the overlay menus, an ad's close
// button) darken.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/frontend/Painter.h"

namespace tp::frontend {
namespace {

float Lightness(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

TEST(HoverLook, EveryButtonColourChangesVisiblyUnderThePointer) {
    const Color cases[] = {{0.93f, 0.93f, 0.95f, 1},
                           {1, 1, 1, 1},
                           {0.16f, 0.18f, 0.24f, 0.92f},
                           {0.2f, 0.35f, 0.6f, 1},
                           {0, 0, 0, 1}};
    for (const Color& c : cases) {
        const Color h = Hovered(c);
        EXPECT_GT(std::abs(Lightness(h) - Lightness(c)), 0.08f) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(h.a, c.a);
    }
}

}  // namespace
}  // namespace tp::frontend
