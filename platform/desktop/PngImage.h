#pragma once
// A PNG read into plain RGBA bytes, for tools and tests that check what was drawn.

#include <cstdint>
#include <string>
#include <vector>

namespace tp::desktop {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel: R, G, B, A

    const std::uint8_t* At(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(x)) * 4;
    }
};

// False with a reason naming the file when it cannot be read.
bool ReadPng(const std::string& file, RgbaImage& out, std::string& error);

}  // namespace tp::desktop
