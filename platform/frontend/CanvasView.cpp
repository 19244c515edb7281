/*
 * Maps between canvas units, output pixels and window units. Fit derives one scale, the bar
 * offsets and the pixel density, and the other methods only read them. Call it again whenever the
 * drawable or the window changes size, or points and rectangles will be mapped with the old
 * values.
 */
#include "platform/frontend/CanvasView.h"

#include <algorithm>
#include <cmath>

namespace tp::frontend {

void CanvasView::Fit(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight) {
    // At least one pixel keeps the scale above zero, since the point conversions divide by it.
    pixelWidth_ = std::max(1, pixelWidth);
    pixelHeight_ = std::max(1, pixelHeight);
    // The smaller ratio fits the whole canvas: 1920x1200 gives min(1.5, 1.67) = 1.5, and bars of
    // (1200 - 1080) / 2 = 60 pixels above and below.
    scale_ = std::min(static_cast<float>(pixelWidth_) / ui::kCanvasWidth,
                      static_cast<float>(pixelHeight_) / ui::kCanvasHeight);
    offsetX_ = std::floor((static_cast<float>(pixelWidth_) - ui::kCanvasWidth * scale_) / 2);
    offsetY_ = std::floor((static_cast<float>(pixelHeight_) - ui::kCanvasHeight * scale_) / 2);
    pixelsPerWindowX_ = static_cast<float>(pixelWidth_) / static_cast<float>(std::max(1, windowWidth));
    pixelsPerWindowY_ = static_cast<float>(pixelHeight_) / static_cast<float>(std::max(1, windowHeight));
}

ui::RectF CanvasView::viewport() const {
    return ToPixels({0, 0, ui::kCanvasWidth, ui::kCanvasHeight});
}

ui::RectF CanvasView::ToPixels(const ui::RectF& c) const {
    float x0 = std::round(offsetX_ + c.x * scale_);
    float y0 = std::round(offsetY_ + c.y * scale_);
    float x1 = std::round(offsetX_ + (c.x + c.w) * scale_);
    float y1 = std::round(offsetY_ + (c.y + c.h) * scale_);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool CanvasView::ToCanvas(float windowX, float windowY, float& x, float& y) const {
    x = (windowX * pixelsPerWindowX_ - offsetX_) / scale_;
    y = (windowY * pixelsPerWindowY_ - offsetY_) / scale_;
    // x and y are written even when the point is in the bars; the right and bottom edges count as
    // outside.
    return x >= 0 && y >= 0 && x < ui::kCanvasWidth && y < ui::kCanvasHeight;
}

bool CanvasView::FractionToCanvas(float fx, float fy, float& x, float& y) const {
    x = (fx * static_cast<float>(pixelWidth_) - offsetX_) / scale_;
    y = (fy * static_cast<float>(pixelHeight_) - offsetY_) / scale_;
    return x >= 0 && y >= 0 && x < ui::kCanvasWidth && y < ui::kCanvasHeight;
}

}  // namespace tp::frontend
