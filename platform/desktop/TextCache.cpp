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

// About how many pixels the text's picture takes: its lines, wrapped to wrapWidth, by its
// widest line.
long EstimatedPixels(TTF_Font* font, std::string_view text, int wrapWidth) {
    long width = 0, lines = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        int w = 0, h = 0;
        if (end > start)
            TTF_SizeUTF8(font, std::string(text.substr(start, end - start)).c_str(), &w, &h);
        const long wide = std::max(0, w);
        if (wrapWidth > 0) {
            lines += std::max(1L, (wide + wrapWidth - 1) / wrapWidth);
            width = std::max(width, std::min<long>(wide, wrapWidth));
        } else {
            lines += 1;
            width = std::max(width, wide);
        }
        start = end + 1;
    }
    return width * lines * std::max(1, TTF_FontLineSkip(font));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

TextCache::~TextCache() {
    for (auto& [key, entry] : blocks_) SDL_DestroyTexture(entry.block.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font == nullptr && !reported_) {
        reported_ = true;
        Log::Error("cannot open the font " + fontPath_ + ": " + TTF_GetError());
    }
    if (font != nullptr) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[pixelSize] = font;
    return font;
}

const TextCache::Block* TextCache::Get(const std::string& text, int pixelSize, int wrapWidth,
                                       Align align, SDL_Color ink) {
    // Only a bounded part of a long text is drawn, so no text takes seconds or gigabytes.
    std::string_view drawn = ui::DrawnText(text);
    if (drawn.empty()) return nullptr;
    const Uint32 rgb = (Uint32{ink.r} << 16) | (Uint32{ink.g} << 8) | Uint32{ink.b};
    Key key{std::string(drawn), pixelSize, std::max(0, wrapWidth), static_cast<int>(align), rgb};
    auto it = blocks_.find(key);
    if (it != blocks_.end()) {
        it->second.lastUsed = frame_;
        return it->second.block.texture ? &it->second.block : nullptr;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* font = Font(pixelSize)) {
        TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_CENTER);
        while (!drawn.empty() &&
               EstimatedPixels(font, drawn, wrapWidth) > ui::kMaxTextSurfacePixels)
            drawn = ui::Utf8Prefix(drawn, drawn.size() / 2);
        const std::string shown(drawn);
        SDL_Surface* surface = shown.empty()
                                   ? nullptr
                                   : TTF_RenderUTF8_Blended_Wrapped(
                                         font, shown.c_str(), SDL_Color{ink.r, ink.g, ink.b, 255},
                                         static_cast<Uint32>(std::max(0, wrapWidth)));
        if (surface != nullptr) {
            entry.block.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.block.width = surface->w;
            entry.block.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.block.texture) SDL_SetTextureBlendMode(entry.block.texture, SDL_BLENDMODE_BLEND);
        }
    }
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
    return font != nullptr ? TTF_FontHeight(font) : pixelSize;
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
