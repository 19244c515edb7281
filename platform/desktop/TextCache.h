#pragma once
// Lines of text drawn with SDL_ttf, kept as textures in their own colour: drawing them then
// needs no tinting, which the software renderer blends much faster. A texture not used for a
// while is freed. It also measures text for the shared drawing code, with the same fonts, so
// the lines the composer breaks are the lines SDL_ttf would break.

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/frontend/DrawList.h"
#include "platform/frontend/TextMeasure.h"

namespace tp::desktop {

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
    // One line of text at a pixel size in a colour (its alpha is applied when drawn). Null for
    // empty text, or when the font cannot be used (one error line, once).
    const Block* Get(const std::string& text, int pixelSize, SDL_Color ink);
    // One line's width in pixels, the font's line height and line skip, the height a line
    // draws, and how many characters SDL_ttf fits in a width.
    int Width(const std::string& text, int pixelSize) override;
    int LineHeight(int pixelSize) override;
    int LineStep(int pixelSize) override;
    int Height(const std::string& text, int pixelSize) override;
    std::size_t Fit(const std::string& text, int maxWidth, int pixelSize) override;

    // Called once a frame: frees the textures unused for some frames.
    void EndFrame();

private:
    TTF_Font* Font(int pixelSize);
    using Key = std::tuple<std::string, int, Uint32>;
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
