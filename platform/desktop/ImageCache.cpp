/*
 * Loads a picture the first time its path is asked for and answers later requests from a map; the
 * map owns the textures, so callers must not destroy them.
 */
#include "platform/desktop/ImageCache.h"

#include <SDL_image.h>

#include "platform/engine/Log.h"

namespace tp::desktop {

ImageCache::~ImageCache() {
    for (auto& [file, texture] : textures_)
        if (texture != nullptr) SDL_DestroyTexture(texture);
}

SDL_Texture* ImageCache::Get(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    SDL_Texture* texture = IMG_LoadTexture(renderer_, file.c_str());
    if (texture == nullptr) {
        Log::Error(file + ": cannot read the picture: " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    // A failed load is stored as null too, so that file is neither read nor logged again.
    textures_[file] = texture;
    return texture;
}

}  // namespace tp::desktop
