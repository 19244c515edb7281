#pragma once
// Where the 1280x720 canvas sits in a window: scaled to fit whole, centred, with bars on the
// long sides. Sizes are in output pixels, so a high-density display draws at its own density.

#include "platform/ui/Widgets.h"

namespace tp::frontend {

class CanvasView {
public:
    // The drawable size in pixels and the window size in the units its events use (they differ
    // on high-density displays).
    void Fit(int pixelWidth, int pixelHeight, int windowWidth, int windowHeight);

    float scale() const { return scale_; }  // output pixels per canvas unit
    ui::RectF viewport() const;             // the canvas in output pixels

    // A canvas rectangle in output pixels, its edges rounded so neighbours share them.
    ui::RectF ToPixels(const ui::RectF& canvas) const;
    // A window point (event units) on the canvas; false in the bars.
    bool ToCanvas(float windowX, float windowY, float& x, float& y) const;
    // A point given as fractions of the window (touch events).
    bool FractionToCanvas(float fx, float fy, float& x, float& y) const;
    // A length in window units (CSS pixels on a page) as canvas units.
    float WindowToCanvas(float length) const { return length * pixelsPerWindowX_ / scale_; }

private:
    float scale_ = 1;
    float offsetX_ = 0, offsetY_ = 0;       // output pixels
    float pixelsPerWindowX_ = 1, pixelsPerWindowY_ = 1;
    int pixelWidth_ = static_cast<int>(ui::kCanvasWidth);
    int pixelHeight_ = static_cast<int>(ui::kCanvasHeight);
};

}  // namespace tp::frontend
