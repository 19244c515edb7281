/*
 * Converts alignments, colours and draw kinds to and from the forms the draw list uses.
 */
#include "platform/frontend/DrawList.h"

#include <algorithm>
#include <cmath>

namespace tp::frontend {

Align ParseAlign(std::string_view name) {
    if (name == "left") return Align::Left;
    if (name == "right") return Align::Right;
    return Align::Center;
}

namespace {
std::uint8_t Byte(float v) {
    // Clamping comes first because a value outside 0 to 255 would wrap in eight bits. Rounding
    // takes 0.5 to 127.5 and then 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Rgba ToRgba(const Color& c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

const char* DrawKindName(DrawKind kind) {
    switch (kind) {
        case DrawKind::Fill:
            return "fill";
        case DrawKind::RoundFill:
            return "round";
        case DrawKind::Text:
            return "text";
        case DrawKind::Image:
            return "image";
        case DrawKind::Video:
            return "video";
        case DrawKind::PushClip:
            return "clip";
        case DrawKind::PopClip:
            return "unclip";
    }
    // Reached only by a value outside the named kinds, which then passes as a plain fill.
    return "fill";
}

}  // namespace tp::frontend
