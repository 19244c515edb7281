// The video layer uploads a picture only when it is not the one shown already.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/desktop/VideoLayer.h"

namespace tp::desktop {
namespace {

class StillSource : public video::ClipSource {
public:
    double length() const override { return 1; }
};

TEST(VideoLayer, AClipOpenedWhereAClosedOneLayShowsItsOwnPicture) {
    constexpr int kSize = 4;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        VideoLayer layer(renderer);
        // Both clips' first frames come from one buffer, as a decoder's pool hands the same
        // memory to the next clip, and the second source takes the first one's memory.
        std::vector<std::uint32_t> pixels(kSize * kSize, 0x00FF0000u);
        video::Picture picture;
        picture.width = picture.height = kSize;
        picture.format.layout = video::PixelLayout::Xrgb;
        picture.planes[0] = reinterpret_cast<const std::uint8_t*>(pixels.data());
        picture.pitches[0] = kSize * 4;
        std::optional<StillSource> slot;
        slot.emplace();
        ASSERT_TRUE(layer.Show(&*slot, picture));
        const auto first = layer.identity();
        slot.reset();
        slot.emplace();
        std::fill(pixels.begin(), pixels.end(), 0x000000FFu);
        ASSERT_TRUE(layer.Show(&*slot, picture));
        EXPECT_NE(layer.identity(), first) << "the second clip's picture was never uploaded";
        SDL_RenderClear(renderer);
        layer.Draw({0, 0, kSize, kSize});
        SDL_RenderFlush(renderer);
        std::uint32_t shown = 0;
        std::memcpy(&shown, surface->pixels, 4);
        EXPECT_EQ(shown & 0xFFFFFFu, 0x0000FFu);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace tp::desktop
