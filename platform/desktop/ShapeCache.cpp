/*
 * Paints rounded rectangles pixel by pixel on the CPU and keeps them as textures. RoundRect looks
 * a shape up by size, radius and colour, and paints it only when it is missing. Both a hit and a
 * new shape are stamped with the current frame number, which EndFrame advances and uses to drop
 * old ones.
 */
#include "platform/desktop/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tp::desktop {
namespace {

constexpr long kKeepFrames = 120;
constexpr int kMaxSide = 8192;

// How much of the pixel centred at (x, y) lies inside the rounded rectangle, from 0 to 1.
float Coverage(int x, int y, int w, int h, int r) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float fr = static_cast<float>(r);
    // (cx, cy) is the nearest point of the inner rectangle whose corners are the arcs' centres.
    // With r = 10, pixel (2, 3) lies about 9.92 from (10, 10), so its cover is 10 - 9.92 + 0.5,
    // about 0.58.
    float cx = std::clamp(px, fr, static_cast<float>(w) - fr);
    float cy = std::clamp(py, fr, static_cast<float>(h) - fr);
    float d = std::hypot(px - cx, py - cy);
    return std::clamp(fr - d + 0.5f, 0.0f, 1.0f);
}

}  // namespace

ShapeCache::~ShapeCache() {
    for (auto& [key, entry] : shapes_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ShapeCache::RoundRect(int width, int height, int radius, SDL_Color color) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    // Coverage relies on this limit: a radius above half a side would put its clamp bounds in the
    // wrong order. A 30x12 shape asked for with radius 20 gets 6.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    const Uint32 rgba = (Uint32{color.r} << 24) | (Uint32{color.g} << 16) | (Uint32{color.b} << 8) |
                        Uint32{color.a};
    Key key{width, height, radius, rgba};
    auto it = shapes_.find(key);
    if (it != shapes_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    Entry entry;
    entry.lastUsed = frame_;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        const Uint32 rgb = (Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b};
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            // Only the rows and columns of the corners need the coverage test.
            const bool cornerRow = y < radius || y >= height - radius;
            for (int x = 0; x < width; ++x) {
                float cover = 1.0f;
                if (cornerRow && (x < radius || x >= width - radius)) cover = Coverage(x, y, width, height, radius);
                auto a = static_cast<Uint32>(std::lround(cover * static_cast<float>(color.a)));
                // Only alpha falls off at the corners; the colour stays whole because the blend
                // mode multiplies it by alpha when drawing.
                row[x] = (a << 24) | rgb;
            }
        }
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (entry.texture != nullptr) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    }
    shapes_[key] = entry;
    return entry.texture;
}

void ShapeCache::EndFrame() {
    ++frame_;
    for (auto it = shapes_.begin(); it != shapes_.end();) {
        // A shape last used in frame 10 survives until the counter reaches 131.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = shapes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tp::desktop
