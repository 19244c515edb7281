#include "platform/ui/Image.h"

#include <cstdio>

#include "platform/engine/Engine.h"

namespace tp::ui {

void Image::SetColor(const Color& c) {
    color = c;
    GameObject* go = gameObject();
    if (go != nullptr && go->engine().tracing()) {
        char buf[128];
        std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %.3f", c.r, c.g, c.b, c.a);
        go->engine().Trace("color " + go->Path() + buf);
    }
}

}  // namespace tp::ui
