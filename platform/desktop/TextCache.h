#pragma once
// Text drawn with SDL_ttf, kept as textures in their own colour: drawing them then needs no
// tinting, which the software renderer blends much faster. A texture not used for a while is
// freed. It also measures text for the shared drawing code, with the same fonts.

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/frontend/DrawList.h"
#include "platform/frontend/TextMeasure.h"

namespace tp::desktop {

using frontend::Align;

class TextCache : public frontend::TextMeasure {
public:
    // The font file is opened once for each pixel size asked for.
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache() override;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Block {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // The text at a pixel size in a colour (its alpha is applied when drawn), wrapped to
    // wrapWidth pixels (0: only at line breaks), its lines aligned. Null for empty text, or when
    // the font cannot be used (one error line, once).
    const Block* Get(const std::string& text, int pixelSize, int wrapWidth, Align align,
                     SDL_Color ink);
    // One line's width in pixels, and the font's line height.
    int Width(const std::string& text, int pixelSize) override;
    int LineHeight(int pixelSize) override;

    // Called once a frame: frees the textures unused for some frames.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);
    using Key = std::tuple<std::string, int, int, int, Uint32>;
    struct Entry {
        Block block;
        long lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> blocks_;
    long frame_ = 0;
    bool reported_ = false;
};

}  // namespace tp::desktop
