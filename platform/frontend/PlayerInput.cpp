#include "platform/frontend/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/frontend/TextEdit.h"

namespace tp::frontend {
namespace {

constexpr float kVolumeStep = 0.1f;
constexpr std::string_view kPauseReason = "menu";

}  // namespace

std::vector<OverlayMenu::Item> PauseItems() {
    return {{"resume", "Resume", {490, 330, 300, 72}}, {"quit", "Quit", {490, 426, 300, 72}}};
}

PlayerInput::PlayerInput(Engine& engine) : engine_(engine) { pause_.SetItems(PauseItems()); }

void PlayerInput::Receive(const InputEvent& event) {
    struct Visit {
        PlayerInput& in;
        void operator()(const PointerEvent& p) const {
            switch (p.phase) {
                case PointerPhase::Down:
                    return in.PointerDown(p.x, p.y, p.inCanvas);
                case PointerPhase::Move:
                    return in.PointerMove(p.x, p.y, p.inCanvas);
                case PointerPhase::Up:
                    return in.PointerUp(p.x, p.y, p.inCanvas);
            }
        }
        void operator()(const KeyEvent& k) const {
            if (auto press = MapKey(k)) in.KeyDown(*press);
        }
        void operator()(const TextEvent& t) const {
            if (t.composing) return in.Compose(t.utf8);
            in.Text(t.utf8);
        }
        void operator()(const FocusEvent& f) const {
            if (!f.gained) in.WindowFocusLost();
        }
    };
    std::visit(Visit{*this}, event);
}

void PlayerInput::Report(std::string_view kind, std::string_view detail) {
    if (onInput) onInput(kind, detail);
}

void PlayerInput::Refresh() {
    order_ = ui::VisibleInteractives(engine_);
    if (!modal_ && !pauseOpen_ && focus_.current(order_) == nullptr) {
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
        bool shown = std::any_of(order_.begin(), order_.end(), [f](const auto& w) { return w.field == f; });
        if (!shown) autoFocused_.reset();
    }
    if (editing() == nullptr) composing_.clear();
}

ui::InputField* PlayerInput::editing() const {
    if (modal_ != nullptr || pauseOpen_) return nullptr;
    return focus_.field(order_);
}

WidgetLook PlayerInput::LookOf(const Component* widget) const {
    WidgetLook look;
    if (widget == nullptr || modal_ != nullptr || pauseOpen_) return look;
    look.hovered = hovered_.get() == widget;
    look.pressed = look.hovered && pressed_.get() == widget;
    look.focused = focus_.current(order_) == widget;
    return look;
}

void PlayerInput::SetModal(OverlayMenu* modal, std::function<void(const std::string&)> onPress) {
    if (modal != nullptr && modal_ == nullptr) {
        pressed_.reset();
        hovered_.reset();
    }
    modal_ = modal;
    modalPress_ = std::move(onPress);
}

void PlayerInput::PointerMove(float x, float y, bool inCanvas) {
    if (modal_ != nullptr) return modal_->PointerMove(x, y);
    if (pauseOpen_) return pause_.PointerMove(x, y);
    Refresh();
    auto hit = inCanvas ? ui::HitTest(engine_, x, y) : std::nullopt;
    hovered_ = Handle<Component>(hit ? hit->widget() : nullptr);
}

void PlayerInput::PointerDown(float x, float y, bool inCanvas) {
    focusVisible_ = false;
    if (modal_ != nullptr) return modal_->PointerDown(x, y);
    if (pauseOpen_) return pause_.PointerDown(x, y);
    Refresh();
    pointerDown_ = true;
    auto hit = inCanvas ? ui::HitTest(engine_, x, y) : std::nullopt;
    hovered_ = Handle<Component>(hit ? hit->widget() : nullptr);
    pressed_ = hovered_;
}

void PlayerInput::PointerUp(float x, float y, bool inCanvas) {
    if (modal_ != nullptr) {
        std::string id = modal_->PointerUp(x, y);
        if (!id.empty()) OverlayPress(id, false);
        return;
    }
    if (pauseOpen_) {
        std::string id = pause_.PointerUp(x, y);
        if (!id.empty()) OverlayPress(id, true);
        return;
    }
    Refresh();
    Component* pressed = pressed_.get();
    const bool wasDown = pointerDown_;
    pointerDown_ = false;
    pressed_.reset();
    auto hit = inCanvas ? ui::HitTest(engine_, x, y) : std::nullopt;
    hovered_ = Handle<Component>(hit ? hit->widget() : nullptr);
    if (!wasDown) return;
    if (!hit || hit->widget() != pressed) {
        // A press that began on nothing drops the keyboard focus, as a click beside a field does.
        if (pressed == nullptr && !hit) focus_.Clear();
        return;
    }
    if (hit->button != nullptr) {
        focus_.Set(hit->button);
        Press(hit->button, "click");
    } else {
        FocusOn(hit->field);
        Report("click", hit->object->Path());
    }
}

void PlayerInput::Press(ui::Button* button, std::string_view how) {
    std::string path = button->gameObject()->Path();
    Report(how, path);
    button->Click();
}

void PlayerInput::FocusOn(Component* widget) {
    focus_.Set(widget);
    composing_.clear();
}

bool PlayerInput::TakeFullscreenToggle() {
    bool t = fullscreenToggle_;
    fullscreenToggle_ = false;
    return t;
}

void PlayerInput::ChangeVolume(float delta) {
    volume_ = std::clamp(std::round((volume_ + delta) * 10.0f) / 10.0f, 0.0f, 1.0f);
    if (delta > 0) muted_ = false;
    volumeChangedAt_ = engine_.unscaledTime();
    Report("volume", std::to_string(static_cast<int>(std::lround(volume_ * 100))));
}

void PlayerInput::OpenPause() {
    if (pauseOpen_) return;
    pauseOpen_ = true;
    pressed_.reset();
    hovered_.reset();
    pause_.FocusFirst();
    engine_.SetPause(kPauseReason, true);
    Report("pause", "open");
}

void PlayerInput::ClosePause() {
    if (!pauseOpen_) return;
    pauseOpen_ = false;
    pause_.PointerCancel();
    engine_.SetPause(kPauseReason, false);
    Report("pause", "close");
}

void PlayerInput::WindowFocusLost() {
    pressed_.reset();
    pointerDown_ = false;
    if (modal_ == nullptr) OpenPause();
}

void PlayerInput::OverlayPress(const std::string& id, bool isPause) {
    if (!isPause) {
        Report("press", id);
        if (modalPress_) modalPress_(id);
        return;
    }
    if (id == "resume") ClosePause();
    if (id == "quit") {
        Report("press", "quit");
        quit_ = true;
    }
}

void PlayerInput::ModalKey(OverlayMenu& menu, const KeyPress& key, bool isPause) {
    switch (key.key) {
        case Key::Tab:
            menu.MoveFocus(key.shift);
            break;
        case Key::Enter:
        case Key::Space: {
            std::string id = menu.Activate();
            if (!id.empty()) OverlayPress(id, isPause);
            break;
        }
        case Key::Escape:
            if (isPause) ClosePause();
            break;
        default:
            break;
    }
}

void PlayerInput::KeyDown(const KeyPress& key) {
    // Keys that work on every screen.
    if (key.key == Key::Fullscreen) {
        fullscreenToggle_ = true;
        return;
    }
    if (key.key == Key::Tab || key.key == Key::Enter || key.key == Key::Space) focusVisible_ = true;
    if (modal_ != nullptr) return ModalKey(*modal_, key, false);
    if (pauseOpen_) {
        if (key.key == Key::Mute || key.key == Key::VolumeUp || key.key == Key::VolumeDown) {
            // fall through to the volume keys below
        } else {
            return ModalKey(pause_, key, true);
        }
    }
    Refresh();
    ui::InputField* field = editing();
    switch (key.key) {
        case Key::Escape:
            OpenPause();
            return;
        case Key::Tab:
            focus_.Move(order_, key.shift);
            composing_.clear();
            return;
        case Key::Enter:
            if (field != nullptr) {
                Report("submit", field->gameObject()->Path());
                field->EndEdit();
            } else if (ui::Button* b = focus_.button(order_)) {
                Press(b, "key");
            }
            return;
        case Key::Backspace:
            if (field != nullptr && composing_.empty()) {
                TextEdit edit(field->text);
                if (edit.Backspace()) field->SetText(edit.text());
            }
            return;
        default:
            break;
    }
    // The rest type into a text field rather than act.
    if (field != nullptr) return;
    switch (key.key) {
        case Key::Space:
            if (ui::Button* b = focus_.button(order_)) Press(b, "key");
            return;
        case Key::Digit:
            if (ui::Button* b = ui::NthButton(order_, key.digit)) Press(b, "key");
            return;
        case Key::Mute:
            muted_ = !muted_;
            volumeChangedAt_ = engine_.unscaledTime();
            Report("mute", muted_ ? "on" : "off");
            return;
        case Key::VolumeUp:
            ChangeVolume(kVolumeStep);
            return;
        case Key::VolumeDown:
            ChangeVolume(-kVolumeStep);
            return;
        default:
            return;
    }
}

void PlayerInput::Text(std::string_view utf8) {
    composing_.clear();
    ui::InputField* field = editing();
    if (field == nullptr || utf8.empty()) return;
    Report("text", field->gameObject()->Path());
    TextEdit edit(field->text);
    edit.Insert(utf8);
    field->SetText(edit.text());
}

}  // namespace tp::frontend
