/*
 * Recolours an image and, while the engine is tracing, records the new colour under the object's
 * path.
 */
#include "platform/ui/Image.h"

#include "platform/engine/Engine.h"

namespace tp::ui {

void Image::SetColor(const Color& c) {
    color = c;
    GameObject* go = gameObject();
    if (go != nullptr && go->engine().tracing())
        go->engine().Trace(TraceEvent::ColorSet(go->Path(), {c.r, c.g, c.b, c.a}));
}

}  // namespace tp::ui
