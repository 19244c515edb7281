// Rounded rectangles from the shape cache, drawn by the software renderer onto a surface.

#include <array>

#include <gtest/gtest.h>

#include "platform/desktop/ShapeCache.h"

namespace tp::desktop {
namespace {

// Draws one opaque 100 by 60 rounded rectangle over black and reads single pixels back: cut
// corners stay black, while edges and middle carry the full colour. It also checks that an equal
// request returns the same texture and that a zero width gives null. The cache's block ends before
// its renderer is destroyed.
TEST(ShapeCache, CornersAreCutAndTheRestIsTheColour) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    {
        ShapeCache shapes(renderer);
        SDL_Texture* shape = shapes.RoundRect(100, 60, 20, SDL_Color{200, 100, 50, 255});
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shapes.RoundRect(100, 60, 20, SDL_Color{200, 100, 50, 255}), shape);  // cached
        SDL_Rect all{0, 0, 100, 60};
        SDL_RenderCopy(renderer, shape, nullptr, &all);
        // Presenting carries out the queued copy; the surface's pixels are read directly after it.
        SDL_RenderPresent(renderer);
        auto at = [&](int x, int y) {
            Uint32 p = static_cast<Uint32*>(target->pixels)[y * target->pitch / 4 + x];
            Uint8 r, g, b;
            SDL_GetRGB(p, target->format, &r, &g, &b);
            return std::array<int, 3>{r, g, b};
        };
        EXPECT_EQ(at(0, 0), (std::array<int, 3>{0, 0, 0}));     // outside the corner
        EXPECT_EQ(at(99, 59), (std::array<int, 3>{0, 0, 0}));
        // With a radius of 20 the top edge is straight from x = 20 to 79 and the left edge from y
        // = 20 to 39, so both edge samples lie clear of the curves.
        EXPECT_EQ(at(50, 0), (std::array<int, 3>{200, 100, 50}));  // the straight edge
        EXPECT_EQ(at(0, 30), (std::array<int, 3>{200, 100, 50}));
        EXPECT_EQ(at(50, 30), (std::array<int, 3>{200, 100, 50}));
        EXPECT_EQ(shapes.RoundRect(0, 10, 4, SDL_Color{1, 2, 3, 255}), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace tp::desktop
