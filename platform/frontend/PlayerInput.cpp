#include "platform/frontend/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PlayerProfile.h"
#include "platform/frontend/SceneAction.h"
#include "platform/frontend/TextEdit.h"
#include "platform/ui/ModalBlocker.h"

namespace tp::frontend {
namespace {

constexpr float kVolumeStep = 0.1f;
constexpr std::string_view kPauseReason = "menu";

}  // namespace

std::vector<OverlayMenu::Item> PauseItems(bool mainMenu, bool subtitles) {
    std::vector<OverlayMenu::Item> items;
    items.push_back({"resume", "Resume", {}, true});
    if (mainMenu) items.push_back({"main-menu", "Main menu", {}});
    items.push_back({"subtitles", subtitles ? "Subtitles: on" : "Subtitles: off", {}});
    items.push_back({"quit", "Quit", {}});
    constexpr float kTop = 262, kStep = 80, kWidth = 340, kHeight = 64;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].rect = {(ui::kCanvasWidth - kWidth) / 2, kTop + kStep * static_cast<float>(i),
                         kWidth, kHeight};
    return items;
}

std::vector<OverlayMenu::Item> TouchPauseItems(bool mainMenu, bool subtitles, bool muted) {
    constexpr float kLeft = 340, kWidth = 600, kHeight = 96, kGap = 16, kTop = 176;
    constexpr float kHalf = (kWidth - kGap) / 2;
    std::vector<OverlayMenu::Item> items;
    float y = kTop;
    auto row = [&] {
        const float at = y;
        y += kHeight + kGap;
        return at;
    };
    items.push_back({"resume", "Resume", {kLeft, row(), kWidth, kHeight}, true});
    if (mainMenu) items.push_back({"main-menu", "Main menu", {kLeft, row(), kWidth, kHeight}});
    const float switches = row();
    items.push_back({"subtitles",
                     subtitles ? "Subtitles: on" : "Subtitles: off",
                     {kLeft, switches, kHalf, kHeight}});
    items.push_back({"sound",
                     muted ? "Sound: off" : "Sound: on",
                     {kLeft + kHalf + kGap, switches, kHalf, kHeight}});
    items.push_back({"quit", "Quit", {kLeft, row(), kWidth, kHeight}});
    return items;
}

PlayerInput::PlayerInput(Engine& engine) : engine_(engine) {
    // The player's own settings from earlier runs.
    if (const auto* profile = engine_.Service<PlayerProfile>()) {
        volume_ = profile->volume();
        muted_ = profile->muted();
        subtitles_ = profile->subtitles();
    }
    RefreshPauseItems();
}

void PlayerInput::RefreshPauseItems() {
    const bool mainMenu = HasSceneOperation(engine_, kOpenMainMenu);
    pause_.SetItems(touch_ ? TouchPauseItems(mainMenu, subtitles_, muted_)
                           : PauseItems(mainMenu, subtitles_));
    pause_.SetMinTarget(MinTarget());
    if (modal_ != nullptr) modal_->SetMinTarget(MinTarget());
}

void PlayerInput::SetTouch(bool touch) {
    if (touch == touch_) return;
    touch_ = touch;
    if (touch) hovered_.reset();
    pause_.PointerLeave();
    RefreshPauseItems();
}

void PlayerInput::LeaveHover() {
    hovered_.reset();
    pause_.PointerLeave();
    if (modal_ != nullptr) modal_->PointerLeave();
}

void PlayerInput::SetMinTarget(float canvasUnits) {
    if (canvasUnits == minTarget_) return;
    minTarget_ = canvasUnits;
    RefreshPauseItems();
}

std::vector<PlayerInput::Target> PlayerInput::Targets() const {
    std::vector<Target> out;
    if (modal_ != nullptr || pauseOpen_) {
        const OverlayMenu& menu = modal_ != nullptr ? *modal_ : pause_;
        for (const auto& item : menu.items()) out.push_back({item.id, menu.HitArea(item)});
        return out;
    }
    for (const auto& w : ui::VisibleInteractives(engine_))
        out.push_back({w.object->Path(), ui::GrownTo(w.rect, MinTarget())});
    return out;
}

void PlayerInput::Receive(const InputEvent& event) {
    struct Visit {
        PlayerInput& in;
        void operator()(const PointerEvent& p) const {
            // A press tells a finger from a mouse; a mouse also shows itself by moving.
            if (p.phase == PointerPhase::Down || !p.touch) in.SetTouch(p.touch);
            switch (p.phase) {
                case PointerPhase::Down:
                    return in.PointerDown(p.x, p.y, p.inCanvas);
                case PointerPhase::Move:
                    return in.PointerMove(p.x, p.y, p.inCanvas);
                case PointerPhase::Up:
                    in.PointerUp(p.x, p.y, p.inCanvas);
                    // A finger leaves nothing hovered behind it.
                    if (p.touch) in.LeaveHover();
                    return;
            }
        }
        void operator()(const KeyEvent& k) const {
            if (k.code != KeyCode::Back && in.editing() == nullptr) in.SetTouch(false);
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
    FollowModalLayer();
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

// A modal layer that comes up takes the focus to its first widget; when it goes, the layer
// beneath, or the screen, gets back the focus it had.
void PlayerInput::FollowModalLayer() {
    const std::vector<GameObject*> up = ui::ModalLayers(engine_);
    size_t same = 0;
    while (same < layers_.size() && same < up.size() && layers_[same].object.get() == up[same])
        ++same;
    if (same == layers_.size() && same == up.size()) return;
    pressed_.reset();
    hovered_.reset();
    composing_.clear();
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
}

ui::InputField* PlayerInput::editing() const {
    if (modal_ != nullptr || pauseOpen_) return nullptr;
    if (ui::InputField* focused = focus_.field(order_)) return focused;
    for (const auto& w : order_)
        if (w.field != nullptr && w.field->interactable) return w.field;
    return nullptr;
}

WidgetLook PlayerInput::LookOf(const Component* widget) const {
    WidgetLook look;
    if (widget == nullptr || modal_ != nullptr || pauseOpen_) return look;
    const bool under = hovered_.get() == widget;
    look.pressed = under && pressed_.get() == widget;
    look.hovered = under && !touch_;
    look.focused = focus_.current(order_) == widget;
    if (refusedField_.get() == widget) look.refusedAt = refusedAt_;
    return look;
}

void PlayerInput::SetModal(OverlayMenu* modal, std::function<void(const std::string&)> onPress) {
    if (modal != nullptr && modal_ == nullptr) {
        pressed_.reset();
        hovered_.reset();
    }
    modal_ = modal;
    if (modal_ != nullptr) modal_->SetMinTarget(MinTarget());
    modalPress_ = std::move(onPress);
}

void PlayerInput::PointerMove(float x, float y, bool inCanvas) {
    if (modal_ != nullptr) return modal_->PointerMove(x, y);
    if (pauseOpen_) return pause_.PointerMove(x, y);
    Refresh();
    auto hit = inCanvas ? ui::HitTest(engine_, x, y, MinTarget()) : std::nullopt;
    hovered_ = Handle<Component>(hit ? hit->widget() : nullptr);
}

void PlayerInput::PointerDown(float x, float y, bool inCanvas) {
    focusVisible_ = false;
    if (modal_ != nullptr) return modal_->PointerDown(x, y);
    if (pauseOpen_) return pause_.PointerDown(x, y);
    Refresh();
    pointerDown_ = true;
    auto hit = inCanvas ? ui::HitTest(engine_, x, y, MinTarget()) : std::nullopt;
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
    auto hit = inCanvas ? ui::HitTest(engine_, x, y, MinTarget()) : std::nullopt;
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
    if (auto* profile = engine_.Service<PlayerProfile>()) {
        profile->SetVolume(volume_);
        profile->SetMuted(muted_);
    }
    RefreshPauseItems();
    Report("volume", std::to_string(static_cast<int>(std::lround(volume_ * 100))));
}

void PlayerInput::ToggleMute() {
    muted_ = !muted_;
    volumeChangedAt_ = engine_.unscaledTime();
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetMuted(muted_);
    RefreshPauseItems();
    Report("mute", muted_ ? "on" : "off");
}

void PlayerInput::ToggleSubtitles() {
    subtitles_ = !subtitles_;
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetSubtitles(subtitles_);
    RefreshPauseItems();
    Report("subtitles", subtitles_ ? "on" : "off");
}

void PlayerInput::OpenPause() {
    if (pauseOpen_) return;
    pauseOpen_ = true;
    pressed_.reset();
    hovered_.reset();
    RefreshPauseItems();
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
    if (id == "subtitles") ToggleSubtitles();
    if (id == "sound") ToggleMute();
    if (id == "main-menu") {
        // Straight to the menu: the scene's own way back shows no ad.
        Report("press", "main-menu");
        ClosePause();
        CallSceneOperation(engine_, kOpenMainMenu);
    }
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
        case Key::Up:
        case Key::Left:
        case Key::Down:
        case Key::Right:
            menu.MoveFocus(key.key == Key::Up || key.key == Key::Left);
            break;
        case Key::Enter:
        case Key::Space: {
            std::string id = menu.Activate();
            if (!id.empty()) OverlayPress(id, isPause);
            break;
        }
        case Key::Escape: {
            // As a phone's back button: resumes, or closes an ad whose close button shows.
            std::string id = menu.Back();
            if (!id.empty()) OverlayPress(id, isPause);
            break;
        }
        case Key::Subtitles:
            if (isPause) ToggleSubtitles();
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
    if (field != nullptr && EditKey(*field, key)) return;
    switch (key.key) {
        case Key::Escape:
            OpenPause();
            return;
        case Key::Tab:
            focus_.Move(order_, key.shift);
            composing_.clear();
            return;
        case Key::Up:
        case Key::Left:
        case Key::Down:
        case Key::Right:
            // Arrows move the focus like Tab where no field takes them.
            focusVisible_ = true;
            focus_.Move(order_, key.key == Key::Up || key.key == Key::Left);
            return;
        case Key::Enter:
            if (field != nullptr) return Submit(*field);
            [[fallthrough]];
        case Key::Space:
            if (field != nullptr) return;  // typed as text
            if (ui::Button* b = focus_.button(order_)) return Press(b, "key");
            // With nothing focused, a screen's only button takes the key (the splash's skip).
            if (std::count_if(order_.begin(), order_.end(),
                              [](const auto& w) { return w.button != nullptr; }) == 1)
                if (ui::Button* only = ui::NthButton(order_, 1)) Press(only, "key");
            return;
        default:
            break;
    }
    // While a field is shown every letter and digit is typed into it; none is a shortcut.
    if (field != nullptr) return;
    switch (key.key) {
        case Key::Digit:
            if (ui::Button* b = ui::NthButton(order_, key.digit)) Press(b, "key");
            return;
        case Key::Mute:
            return ToggleMute();
        case Key::Subtitles:
            return ToggleSubtitles();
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

EditState& PlayerInput::EditOf(ui::InputField& field) {
    // A field the player has not edited here, or whose text the game changed, starts with the
    // caret at the end of its text.
    if (editField_.get() != &field || edit_.text != field.text) {
        editField_ = Handle<ui::InputField>(&field);
        edit_ = EditAtEnd(field.text);
    }
    return edit_;
}

void PlayerInput::Apply(ui::InputField& field) {
    if (field.text != edit_.text) field.SetText(edit_.text);
}

// The keys that edit a field; false for the keys that act as they do elsewhere.
bool PlayerInput::EditKey(ui::InputField& field, const KeyPress& key) {
    if (!composing_.empty() && key.key != Key::Enter && key.key != Key::Escape &&
        key.key != Key::Tab)
        return true;  // the input method has these keys
    EditState& edit = EditOf(field);
    switch (key.key) {
        case Key::Left:
            MoveCaret(edit, CaretMove::Left);
            return true;
        case Key::Right:
            MoveCaret(edit, CaretMove::Right);
            return true;
        case Key::Home:
            MoveCaret(edit, CaretMove::Home);
            return true;
        case Key::End:
            MoveCaret(edit, CaretMove::End);
            return true;
        case Key::SelectAll:
            SelectAll(edit);
            return true;
        case Key::Backspace:
            EraseBack(edit, key.ctrl);
            break;
        case Key::Delete:
            EraseForward(edit);
            break;
        case Key::Paste:
            if (!clipboard) return true;
            Report("paste", field.gameObject()->Path());
            Type(edit, clipboard());
            break;
        default:
            return false;
    }
    Apply(field);
    return true;
}

// Ends the edit; an answer the question refuses (the field stays up, and no clip starts) leaves
// the text as typed and gives the field a short visible cue.
void PlayerInput::Submit(ui::InputField& field) {
    Report("submit", field.gameObject()->Path());
    Handle<ui::InputField> submitted(&field);
    field.EndEdit();
    ui::InputField* still = submitted.get();
    if (still != nullptr && still->refused()) {
        refusedField_ = submitted;
        refusedAt_ = engine_.unscaledTime();
        Report("refused", still->gameObject()->Path());
    }
}

void PlayerInput::Text(std::string_view utf8) {
    composing_.clear();
    Refresh();
    ui::InputField* field = editing();
    if (field == nullptr || utf8.empty()) return;
    Report("text", field->gameObject()->Path());
    Type(EditOf(*field), utf8);
    Apply(*field);
}

}  // namespace tp::frontend
