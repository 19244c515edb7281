#pragma once

namespace tp {

// Red, green, blue and alpha, each nominally in [0, 1].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tp
