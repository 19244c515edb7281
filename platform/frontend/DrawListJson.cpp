/*
 * Writes a draw list as JSON, one object per item in the list's own back to front order. The
 * switch on the kind decides which fields go in, so a new field or kind has to be added there to
 * reach a reader of the JSON.
 */
#include "platform/frontend/DrawListJson.h"

namespace tp::frontend {
namespace {

nlohmann::json Rect(const PixelRect& r) {
    return {r.x, r.y, r.w, r.h};
}
nlohmann::json Colour(const Rgba& c) {
    return {c.r, c.g, c.b, c.a};
}
const char* AlignName(Align a) {
    return a == Align::Left ? "left" : a == Align::Right ? "right" : "center";
}

}  // namespace

nlohmann::json ToJson(const DrawList& list) {
    // Made an array explicitly, so a list with no items gives [] and not null.
    nlohmann::json items = nlohmann::json::array();
    for (const DrawItem& d : list.items) {
        nlohmann::json j{{"kind", DrawKindName(d.kind)}};
        if (d.kind != DrawKind::PopClip) j["rect"] = Rect(d.rect);
        switch (d.kind) {
            case DrawKind::RoundFill:
                j["radius"] = d.radius;
                // A round fill needs its colour as well as its radius.
                [[fallthrough]];
            case DrawKind::Fill:
                j["color"] = Colour(d.color);
                break;
            case DrawKind::Text:
                j["color"] = Colour(d.color);
                j["size"] = d.fontSize;
                j["align"] = AlignName(d.align);
                j["text"] = d.text;
                break;
            case DrawKind::Image:
                j["color"] = Colour(d.color);
                j["text"] = d.text;
                break;
            case DrawKind::Video:
                j["text"] = d.text;
                break;
            case DrawKind::PushClip:
            case DrawKind::PopClip:
                break;
        }
        items.push_back(std::move(j));
    }
    // Pairs that each begin with a string make the library build an object here, where the plain
    // numbers in Rect make an array.
    return {
        {"output", Rect(list.output)}, {"canvas", Rect(list.canvas)}, {"items", std::move(items)}};
}

}  // namespace tp::frontend
