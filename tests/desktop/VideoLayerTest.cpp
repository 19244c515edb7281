// The video layer uploads a picture only when it is not the one shown already, and the software
// renderer's pictures are drawn straight into the pixels drawn on, scaled where they must be.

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

// A software renderer's target with a flat 4:2:0 picture of w x h drawn into dst over white.
class FlatPictureTarget {
public:
    FlatPictureTarget(int w, int h) : y_(w * h, 81), u_(w * h / 4, 90), v_(w * h / 4, 240) {
        // BT.601 limited: Y 81, Cb 90, Cr 240 is pure red.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        picture_.width = w;
        picture_.height = h;
        picture_.format.layout = video::PixelLayout::Yuv420;
        picture_.planes[0] = y_.data();
        picture_.planes[1] = u_.data();
        picture_.planes[2] = v_.data();
        picture_.pitches[0] = w;
        picture_.pitches[1] = picture_.pitches[2] = w / 2;
    }
    ~FlatPictureTarget() {
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    bool Draw(const SDL_Rect& dst) {
        if (renderer_ == nullptr) return false;
        VideoLayer layer(renderer_, surface_);
        StillSource source;
        if (!layer.Show(&source, picture_)) return false;
        SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 255);
        SDL_RenderClear(renderer_);
        layer.Draw(dst);
        return SDL_RenderFlush(renderer_) == 0;
    }
    std::uint32_t At(int x, int y) const {
        std::uint32_t p = 0;
        std::memcpy(
            &p, static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + 4 * x,
            4);
        return p & 0xFFFFFFu;
    }
    // Whether every pixel of the box is red to within two levels.
    bool RedIn(int x0, int y0, int w, int h) const {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const std::uint32_t p = At(x, y);
                if ((p >> 16) < 253 || ((p >> 8) & 255) > 2 || (p & 255) > 2) return false;
            }
        return true;
    }

    static constexpr int kWidth = 1290, kHeight = 730;

private:
    std::vector<std::uint8_t> y_, u_, v_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    video::Picture picture_;
};

TEST(VideoLayer, ASoftwareRenderersPictureIsScaledIntoItsBoxAnEvenSizeAcross) {
    struct Case {
        const char* what;
        int w, h;
        SDL_Rect dst;
        int drawnW, drawnH;
    };
    const Case cases[] = {
        {"at its own size", 640, 360, {5, 7, 640, 360}, 640, 360},
        {"scaled down", 1920, 1080, {4, 2, 1280, 720}, 1280, 720},
        {"scaled up", 640, 360, {0, 0, 1280, 720}, 1280, 720},
        {"into an odd box", 1920, 1080, {3, 5, 1281, 721}, 1280, 720},
    };
    for (const Case& c : cases) {
        FlatPictureTarget target(c.w, c.h);
        ASSERT_TRUE(target.Draw(c.dst)) << c.what << ": " << SDL_GetError();
        EXPECT_TRUE(target.RedIn(c.dst.x, c.dst.y, c.drawnW, c.drawnH)) << c.what;
        // What lies beneath shows beside the picture, and where an odd box's last pixel is.
        EXPECT_EQ(target.At(c.dst.x + c.drawnW, c.dst.y), 0xFFFFFFu) << c.what;
        EXPECT_EQ(target.At(c.dst.x, c.dst.y + c.drawnH), 0xFFFFFFu) << c.what;
    }
}

}  // namespace
}  // namespace tp::desktop
