/*
 * Loads an image with SDL_image, converts it to one fixed pixel format and copies it into a vector
 * without row padding; a failure leaves the caller's image untouched.
 */
#include "platform/desktop/PngImage.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace tp::desktop {

bool ReadPng(const std::string& file, RgbaImage& out, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        error = file + ": cannot read the image: " + IMG_GetError();
        return false;
    }
    // ABGR8888 names a 32-bit value from its top byte down, so a little-endian machine stores the
    // bytes as R, G, B, A.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = file + ": cannot convert the image: " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Rows are copied singly because pitch may exceed width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rgba->w) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace tp::desktop
