#pragma once
// Rounded rectangles kept as textures in their own colour, with smooth corners. Drawing one is
// then a single untinted copy, which the software renderer blends far faster than it fills
// triangles. A texture not used for a while is freed.

#include <map>
#include <tuple>

#include <SDL.h>

namespace tp::desktop {

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // A width × height rectangle (pixels) with corners of the given radius, or null when the
    // renderer cannot make the texture.
    SDL_Texture* RoundRect(int width, int height, int radius, SDL_Color color);

    // Called once a frame: frees the textures unused for some frames.
    void EndFrame();

private:
    using Key = std::tuple<int, int, int, Uint32>;
    struct Entry {
        SDL_Texture* texture = nullptr;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::map<Key, Entry> shapes_;
    long frame_ = 0;
};

}  // namespace tp::desktop
