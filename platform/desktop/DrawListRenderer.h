#pragma once
// The draw list on an SDL renderer: fills, rounded rectangles from the shape cache, text from
// the text cache, pictures from the image cache, the clip's picture from the video layer, and
// the clip rectangles.

#include <string>

#include <SDL.h>

#include "platform/desktop/ImageCache.h"
#include "platform/desktop/ShapeCache.h"
#include "platform/desktop/TextCache.h"
#include "platform/desktop/VideoLayer.h"
#include "platform/frontend/DrawList.h"

namespace tp::desktop {

struct DrawTargets {
    SDL_Renderer* renderer;
    TextCache& text;
    ShapeCache& shapes;
    VideoLayer& video;
    ImageCache& images;
    std::string imageRoot;  // the folder image paths are relative to
};

// Draws the list into the renderer's target, the bars around the canvas black; leaves no clip
// rectangle set.
void RenderDrawList(const frontend::DrawList& list, DrawTargets& to);

}  // namespace tp::desktop
