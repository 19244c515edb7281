/*
 * Scales a picture by the smaller of its two side ratios and centres it in the box.
 */
#include "platform/desktop/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace tp::desktop {

ui::RectF FitPicture(int displayWidth, int displayHeight, const ui::RectF& box) {
    if (displayWidth <= 0 || displayHeight <= 0 || box.w <= 0 || box.h <= 0)
        return {box.x, box.y, 0, 0};
    // For 1920x1080 in an 800x600 box the ratios are about 0.417 and 0.556; the smaller gives
    // 800x450, set 75 down from the top.
    const double scale = std::min(static_cast<double>(box.w) / displayWidth,
                                  static_cast<double>(box.h) / displayHeight);
    const double w = std::min<double>(box.w, std::round(displayWidth * scale));
    const double h = std::min<double>(box.h, std::round(displayHeight * scale));
    const double x = box.x + std::floor((box.w - w) / 2);
    const double y = box.y + std::floor((box.h - h) / 2);
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
            static_cast<float>(h)};
}

}  // namespace tp::desktop
