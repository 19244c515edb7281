#pragma once
// Picture files (PNG, JPEG) as textures, read once each and kept while the renderer lives: a
// game shows few of them. A file that cannot be read is one error line and draws nothing.

#include <map>
#include <string>

#include <SDL.h>

namespace tp::desktop {

class ImageCache {
public:
    explicit ImageCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The file's picture, or null when it cannot be read.
    SDL_Texture* Get(const std::string& file);

private:
    SDL_Renderer* renderer_;
    std::map<std::string, SDL_Texture*> textures_;
};

}  // namespace tp::desktop
