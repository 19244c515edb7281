#pragma once
// Where a clip's picture goes in a box: as large as it fits whole, centred, its display shape
// kept, with bars on the long sides (letterboxed or pillarboxed, never stretched).

#include "platform/ui/Canvas.h"

namespace tp::desktop {

// The picture of displayWidth x displayHeight fitted inside box, edges on whole pixels. An
// empty picture or box gives an empty rectangle.
ui::RectF FitPicture(int displayWidth, int displayHeight, const ui::RectF& box);

}  // namespace tp::desktop
