#pragma once
// Where a clip's picture goes in an area: scaled to fit whole, its shape kept, centred.

#include "platform/frontend/DrawList.h"

namespace tp::frontend {

// A width x height picture fitted inside area (pixels); empty when either has no size.
PixelRect FitPicture(const PixelRect& area, int width, int height);
// True when inner covers outer whole.
bool Covers(const PixelRect& inner, const PixelRect& outer);

}  // namespace tp::frontend
