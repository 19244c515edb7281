/*
 * Renders lines of text into cached textures and measures text with the same fonts. Get and the
 * measuring methods all reach a font through Font, which opens each size on first use and keeps it
 * until the destructor. Get files each finished line under its text, size and colour and stamps it
 * with the frame number. EndFrame advances that number and frees lines left unused, so a Block
 * pointer should not be kept past it.
 */
#include "platform/desktop/TextCache.h"

#include <algorithm>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/ui/DrawLimits.h"

namespace tp::desktop {
namespace {

// Frames a texture may go unused before it is freed.
constexpr long kKeepFrames = 120;
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = ui::kMaxTextPixelSize;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

// Has to run before TTF_Quit and before the renderer is destroyed, since fonts and textures depend
// on them.
TextCache::~TextCache() {
    for (auto& [key, entry] : blocks_) SDL_DestroyTexture(entry.block.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
    // Sizes outside the limits share the font of the nearest limit: 2 pixels uses the font for 4.
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr && !reported_) {
        reported_ = true;
        Log::Error("cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A font that failed to open is stored as null, so that size is not tried again.
    fonts_[pixelSize] = font;
    return font;
}

const TextCache::Block* TextCache::Get(const std::string& text, int pixelSize, SDL_Color ink) {
    if (text.empty()) return nullptr;
    // Alpha is left out of the key, so a line that fades keeps using one texture.
    const Uint32 rgb = (Uint32{ink.r} << 16) | (Uint32{ink.g} << 8) | Uint32{ink.b};
    Key key{text, pixelSize, rgb};
    auto it = blocks_.find(key);
    if (it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block.texture ? &it->second.block : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(pixelSize)) {
        // The composer bounds what a text shows; a line drawn past that bound still makes no
        // picture of seconds or gigabytes.
        std::string_view drawn = text;
        const long height = std::max(1, TTF_FontHeight(font));
        // Each pass asks for a prefix of half the bytes, 400 then 200 then 100, until width times
        // height is within the limit. The entry stays filed under the full text, so the cutting is
        // not repeated on a hit.
        while (!drawn.empty() && static_cast<long>(Width(std::string(drawn), pixelSize)) * height >
                                     ui::kMaxTextSurfacePixels)
            drawn = ui::Utf8Prefix(drawn, drawn.size() / 2);
        const std::string shown(drawn);
        SDL_Surface* surface =
            shown.empty()
                ? nullptr
                : TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255});
        if (surface != nullptr) {
            entry.block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.block.width = surface->w;
            entry.block.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.block.texture)
                SDL_SetTextureBlendMode(entry.block.texture, SDL_BLENDMODE_BLEND);
        }
    }
    // Failures are stored too, so a line that cannot be rendered is not attempted on each frame.
    // The returned pointer stays good while other lines are added, because map entries do not
    // move.
    auto& stored = blocks_[key] = entry;
    return stored.block.texture ? &stored.block : nullptr;
}

int TextCache::Width(const std::string& text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    int w = 0, h = 0;
    if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int TextCache::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    // Without a font the pixel size stands in, so lines still take up room in a layout.
    return font != nullptr ? TTF_FontHeight(font) : pixelSize;
}

int TextCache::LineStep(int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

int TextCache::Height(const std::string& text, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return pixelSize;
    int w = 0, h = 0;
    // Empty or unmeasurable text still counts as one line high.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return TTF_FontHeight(font);
    return h;
}

// SDL_ttf's own count: it measures the characters in the context of the text after them.
std::size_t TextCache::Fit(const std::string& text, int maxWidth, int pixelSize) {
    TTF_Font* font = Font(pixelSize);
    int extent = 0, count = 0;
    if (font == nullptr || text.empty() || maxWidth <= 0 ||
        TTF_MeasureUTF8(font, text.c_str(), maxWidth, &extent, &count) != 0)
        return 0;
    // This counts characters, not bytes: a fitting "é" adds 1 though it takes two bytes in UTF-8.
    return static_cast<std::size_t>(std::max(0, count));
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.block.texture);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tp::desktop
