/*
 * Finds which widget a point lands on and lists the widgets that can take input. HitTest first
 * finds the topmost drawn object, then climbs its parents to a button or field. If it meets none,
 * it may settle for a nearby widget whose enlarged area holds the point. While a modal layer is
 * up, both the search and the list stay inside it.
 */
#include "platform/ui/HitTest.h"

#include "platform/ui/ModalBlocker.h"

namespace tp::ui {
namespace {

bool Draws(const GameObject& o) {
    return o.GetComponent<Image>() != nullptr || o.GetComponent<Button>() != nullptr ||
           o.GetComponent<InputField>() != nullptr;
}

void Collect(GameObject& o, std::vector<Interactive>& out) {
    if (!o.activeInHierarchy()) return;
    auto* button = o.GetComponent<Button>();
    auto* field = o.GetComponent<InputField>();
    if ((button != nullptr && button->interactable) || (field != nullptr && field->interactable)) {
        RectF r = CanvasRect(o);
        // A widget off the canvas is left out, but its children are still visited, as they may lie
        // on it.
        if (OnCanvas(r)) {
            Interactive w{&o, nullptr, nullptr, r};
            // A button that is also a text field counts as the button.
            if (button != nullptr && button->interactable) {
                w.button = button;
            } else {
                w.field = field;
            }
            out.push_back(w);
        }
    }
    for (const auto& child : o.children()) Collect(*child, out);
}

// The last object in drawing order that draws under the point.
void Topmost(GameObject& o, float x, float y, GameObject*& top) {
    if (!o.activeInHierarchy()) return;
    // Later objects overwrite earlier ones, matching the painting order, where children cover
    // their parents.
    if (Draws(o) && CanvasRect(o).Contains(x, y)) top = &o;
    for (const auto& child : o.children()) Topmost(*child, x, y, top);
}

}  // namespace

bool OnCanvas(const RectF& r) {
    return r.w > 0 && r.h > 0 && r.x < kCanvasWidth && r.y < kCanvasHeight && r.x + r.w > 0 &&
           r.y + r.h > 0;
}

std::vector<Interactive> VisibleInteractives(const Engine& engine) {
    std::vector<Interactive> out;
    if (GameObject* layer = TopModalLayer(engine)) {
        Collect(*layer, out);
        return out;
    }
    for (const auto& root : engine.persistentRoots()) Collect(*root, out);
    for (const auto& root : engine.sceneRoots()) Collect(*root, out);
    return out;
}

RectF GrownTo(const RectF& r, float size) {
    // Grows about the centre, and only where too small: a width of 20 at x = 100 grown to 44
    // starts at x = 88.
    RectF g = r;
    if (g.w < size) {
        g.x -= (size - g.w) / 2;
        g.w = size;
    }
    if (g.h < size) {
        g.y -= (size - g.h) / 2;
        g.h = size;
    }
    return g;
}

namespace {

bool IsWithin(const GameObject* object, const GameObject* ancestor) {
    for (const GameObject* o = object; o != nullptr; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

float DistanceSquared(const RectF& r, float x, float y) {
    // Zero along an axis where the point lies within the rectangle's span; 10 to the right and
    // level with it gives 100.
    const float dx = x < r.x ? r.x - x : x > r.x + r.w ? x - (r.x + r.w) : 0;
    const float dy = y < r.y ? r.y - y : y > r.y + r.h ? y - (r.y + r.h) : 0;
    return dx * dx + dy * dy;
}

// The nearest widget whose grown area holds the point, among those under no other drawing
// than their own panels (top is what draws at the point, or null).
std::optional<Interactive> NearestGrown(const Engine& engine, float x, float y, float minTarget,
                                        const GameObject* top) {
    std::optional<Interactive> best;
    float bestDistance = 0;
    for (const Interactive& w : VisibleInteractives(engine)) {
        if (!GrownTo(w.rect, minTarget).Contains(x, y)) continue;
        // A drawn object blocks widgets that are not itself or beneath it in the tree, so a touch
        // on a panel can't reach a button behind that panel.
        if (top != nullptr && !IsWithin(w.object, top)) continue;
        const float d = DistanceSquared(w.rect, x, y);
        // On a tie the widget earlier in drawing order stays.
        if (!best || d < bestDistance) {
            best = w;
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

std::optional<Interactive> HitTest(const Engine& engine, float x, float y, float minTarget) {
    GameObject* top = nullptr;
    GameObject* layer = TopModalLayer(engine);
    if (layer != nullptr) {
        Topmost(*layer, x, y, top);
    } else {
        for (const auto& root : engine.persistentRoots()) Topmost(*root, x, y, top);
        for (const auto& root : engine.sceneRoots()) Topmost(*root, x, y, top);
    }
    // The widget that takes the point lies within the modal layer, when one is up.
    GameObject* end = layer != nullptr ? layer->parent() : nullptr;
    // A picture inside a button is hit first, and the climb hands the point to the button.
    for (GameObject* o = top; o != nullptr && o != end; o = o->parent()) {
        auto* button = o->GetComponent<Button>();
        auto* field = o->GetComponent<InputField>();
        if (button == nullptr && field == nullptr) continue;
        Interactive w{o, nullptr, nullptr, CanvasRect(*o)};
        if (button != nullptr && button->interactable) {
            w.button = button;
        } else if (field != nullptr && field->interactable) {
            w.field = field;
        } else {
            return std::nullopt;  // shielded by a widget that takes nothing
        }
        return w;
    }
    // Reached when no button or field was met on the climb, so a disabled widget never passes its
    // touch to a neighbour. A minTarget of 0 asks for exact hits.
    if (minTarget > 0) return NearestGrown(engine, x, y, minTarget, top);
    return std::nullopt;
}

}  // namespace tp::ui
