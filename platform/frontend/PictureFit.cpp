/*
 * Fits a picture by the smaller of its two scales, and tests whether one rectangle hides another.
 */
#include "platform/frontend/PictureFit.h"

#include <algorithm>

namespace tp::frontend {

PixelRect FitPicture(const PixelRect& area, int width, int height) {
    if (width <= 0 || height <= 0 || area.w <= 0 || area.h <= 0) return {};
    const double sx = static_cast<double>(area.w) / width,
                 sy = static_cast<double>(area.h) / height;
    const double s = std::min(sx, sy);
    // A 1600 x 900 picture in an 800 x 600 area scales by 0.5 to 800 x 450, with 75 pixels left
    // above and below.
    const int w = static_cast<int>(width * s + 0.5), h = static_cast<int>(height * s + 0.5);
    return {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}

bool Covers(const PixelRect& inner, const PixelRect& outer) {
    return inner.w > 0 && inner.h > 0 && inner.x <= outer.x && inner.y <= outer.y &&
           inner.x + inner.w >= outer.x + outer.w && inner.y + inner.h >= outer.y + outer.h;
}

}  // namespace tp::frontend
