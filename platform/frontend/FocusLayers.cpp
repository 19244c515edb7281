#include "platform/frontend/FocusLayers.h"

#include <algorithm>

#include "platform/ui/ModalBlocker.h"

namespace tp::frontend {

bool FocusLayers::Refresh(const Engine& engine, bool autoFocus) {
    order_ = ui::VisibleInteractives(engine);
    const bool layersChanged = FollowModalLayers(engine);
    if (autoFocus && focus_.current(order_) == nullptr) {
        // A text field that appears takes the keyboard, so the player can type at once.
        ui::InputField* appeared = nullptr;
        for (const auto& w : order_)
            if (w.field != nullptr) {
                appeared = w.field;
                break;
            }
        if (appeared != nullptr && autoFocused_.get() != appeared) {
            focus_.Set(appeared);
            autoFocused_ = Handle<ui::InputField>(appeared);
        }
    }
    // A field that went away may take the keyboard again when it comes back.
    if (auto* f = autoFocused_.get()) {
        bool shown =
            std::any_of(order_.begin(), order_.end(), [f](const auto& w) { return w.field == f; });
        if (!shown) autoFocused_.reset();
    }
    return layersChanged;
}

// A modal layer that comes up takes the focus to its first widget; when it goes, the layer
// beneath, or the screen, gets back the focus it had.
bool FocusLayers::FollowModalLayers(const Engine& engine) {
    const std::vector<GameObject*> up = ui::ModalLayers(engine);
    size_t same = 0;
    while (same < layers_.size() && same < up.size() && layers_[same].object.get() == up[same])
        ++same;
    if (same == layers_.size() && same == up.size()) return false;
    if (same < layers_.size()) {
        Handle<Component> restore = layers_[same].focusBelow;
        layers_.resize(same);
        focus_.Set(restore.get());
    }
    for (size_t i = same; i < up.size(); ++i)
        layers_.push_back({Handle<GameObject>(up[i]), Handle<Component>(focus_.held())});
    // A layer on top keeps the focus on a widget of its own.
    if (!up.empty() && focus_.current(order_) == nullptr && !order_.empty())
        focus_.Set(order_.front().widget());
    return true;
}

}  // namespace tp::frontend
