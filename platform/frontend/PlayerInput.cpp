/*
 * Routes pointer, key, text and window focus events to whatever is on top: a modal menu first,
 * then the open pause screen, then the scene's own widgets. Receive picks the handler by event
 * type, and the handlers that reach the scene call Refresh first, so that focus and hover match
 * the widgets now shown. Overlay presses come back as button ids through OverlayPress, while scene
 * buttons go through Press. Setting changes lay the pause buttons out again, because their labels
 * show those settings.
 */
#include "platform/frontend/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include "platform/frontend/SceneAction.h"

namespace tp::frontend {
namespace {

constexpr float kVolumeStep = 0.1f;
// Opening and closing the pause screen pass this same reason to the engine, so the two calls
// concern the same pause.
constexpr std::string_view kPauseReason = "menu";

}  // namespace

PlayerInput::PlayerInput(Engine& engine)
    : engine_(engine),
      editor_([this](std::string_view path) { Report("paste", path); }),
      settings_(engine) {
    // Gives the pause menu its items from the start, before any event or setting change asks for
    // them.
    RefreshPauseItems();
}

void PlayerInput::RefreshPauseItems() {
    pause_.Lay(HasSceneOperation(engine_, kOpenMainMenu), settings_.subtitles(), settings_.muted(),
               pointer_.touch(), pointer_.MinTarget());
    // The modal's items belong to whoever set it, so it gets the new target size but no new
    // layout.
    if (modal_ != nullptr) modal_->SetMinTarget(pointer_.MinTarget());
}

void PlayerInput::SetTouch(bool touch) {
    // Most events repeat the mode already in use; stopping here avoids a new layout for each of
    // them.
    if (!pointer_.SetTouch(touch)) return;
    pause_.menu().PointerLeave();
    RefreshPauseItems();
}

void PlayerInput::LeaveHover() {
    pointer_.Leave();
    pause_.menu().PointerLeave();
    if (modal_ != nullptr) modal_->PointerLeave();
}

void PlayerInput::SetMinTarget(float canvasUnits) {
    if (pointer_.SetMinTarget(canvasUnits)) RefreshPauseItems();
}

std::vector<PlayerInput::Target> PlayerInput::Targets() const {
    std::vector<Target> out;
    // Lists what a press could reach now: with an overlay up its buttons hide the scene's widgets,
    // and a modal hides the pause screen as well. Overlay entries carry item ids, scene entries
    // carry object paths.
    if (modal_ != nullptr || pause_.open()) {
        const OverlayMenu& menu = modal_ != nullptr ? *modal_ : pause_.menu();
        for (const auto& item : menu.items()) out.push_back({item.id, menu.HitArea(item)});
        return out;
    }
    for (const auto& w : ui::VisibleInteractives(engine_))
        out.push_back({w.object->Path(), ui::GrownTo(w.rect, pointer_.MinTarget())});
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
            // Back and keys sent while a field is shown can also come from a touch device, so they
            // don't end touch mode. Other keys do.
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

// Brings the focus list up to date with the scene, which may have changed since the last event.
// While an overlay is up the scene's widgets are passed as out of reach.
void PlayerInput::Refresh() {
    if (focus_.Refresh(engine_, modal_ == nullptr && !pause_.open())) {
        // The widgets under the pointer and the field composed into belong to another layer.
        pointer_.Forget();
        editor_.ClearComposing();
    }
    if (editing() == nullptr) editor_.ClearComposing();
}

// The field that typing goes to. A focused field wins; otherwise the first interactable one shown
// takes the text, so a player can type an answer without selecting it. Under an overlay there is
// none, which keeps keys away from a covered field.
ui::InputField* PlayerInput::editing() const {
    if (modal_ != nullptr || pause_.open()) return nullptr;
    if (ui::InputField* focused = focus_.field()) return focused;
    for (const auto& w : focus_.shown())
        if (w.field != nullptr && w.field->interactable) return w.field;
    return nullptr;
}

WidgetLook PlayerInput::LookOf(const Component* widget) const {
    WidgetLook look;
    if (widget == nullptr || modal_ != nullptr || pause_.open()) return look;
    look.pressed = pointer_.pressed(widget);
    look.hovered = pointer_.hovered(widget);
    look.focused = focus_.current() == widget;
    // A null widget has already returned above, so an empty refusedField_ can't match here.
    if (refusedField_.get() == widget) look.refusedAt = refusedAt_;
    return look;
}

// The menu is borrowed, not owned: the handlers use modal_ directly, so the caller must keep it
// alive until another menu or null replaces it. Pointer state is dropped when a modal first
// appears, so a press begun on the scene can't finish as a click after it has gone.
void PlayerInput::SetModal(OverlayMenu* modal, std::function<void(const std::string&)> onPress) {
    if (modal != nullptr && modal_ == nullptr) pointer_.Forget();
    modal_ = modal;
    if (modal_ != nullptr) modal_->SetMinTarget(pointer_.MinTarget());
    modalPress_ = std::move(onPress);
}

void PlayerInput::PointerMove(float x, float y, bool inCanvas) {
    if (modal_ != nullptr) return modal_->PointerMove(x, y);
    if (pause_.open()) return pause_.menu().PointerMove(x, y);
    Refresh();
    pointer_.Move(engine_, x, y, inCanvas);
}

void PlayerInput::PointerDown(float x, float y, bool inCanvas) {
    // Pointer use hides the focus ring until a key brings it back.
    focusVisible_ = false;
    if (modal_ != nullptr) return modal_->PointerDown(x, y);
    if (pause_.open()) return pause_.menu().PointerDown(x, y);
    Refresh();
    pointer_.Down(engine_, x, y, inCanvas);
}

void PlayerInput::PointerUp(float x, float y, bool inCanvas) {
    if (modal_ != nullptr) {
        // An empty id means that the release pressed no button. The flag passed on tells
        // OverlayPress whose ids these are.
        std::string id = modal_->PointerUp(x, y);
        if (!id.empty()) OverlayPress(id, false);
        return;
    }
    if (pause_.open()) {
        std::string id = pause_.menu().PointerUp(x, y);
        if (!id.empty()) OverlayPress(id, true);
        return;
    }
    Refresh();
    const PointerInput::Release release = pointer_.Up(engine_, x, y, inCanvas);
    // A press that began on nothing drops the keyboard focus, as a click beside a field does.
    if (release.onNothing) focus_.Clear();
    if (!release.clicked) return;
    const ui::Interactive& hit = *release.clicked;
    if (hit.button != nullptr) {
        // The focus moves before the press, because the click may change the scene and the button
        // with it.
        focus_.Set(hit.button);
        Press(hit.button, "click");
    } else {
        FocusOn(hit.field);
        Report("click", hit.object->Path());
    }
}

void PlayerInput::Press(ui::Button* button, std::string_view how) {
    // The path is copied and reported before Click, which can run scene code that removes the
    // button. It also puts the press ahead of whatever the click itself reports.
    std::string path = button->gameObject()->Path();
    Report(how, path);
    button->Click();
}

void PlayerInput::FocusOn(Component* widget) {
    focus_.Set(widget);
    editor_.ClearComposing();
}

// Reads the request and clears it, so one key press toggles the window once however often this is
// polled.
bool PlayerInput::TakeFullscreenToggle() {
    bool t = fullscreenToggle_;
    fullscreenToggle_ = false;
    return t;
}

void PlayerInput::ChangeVolume(float delta) {
    settings_.ChangeVolume(delta);
    RefreshPauseItems();
    // Read back after the change, so the report shows the volume now in force. Rounding matters
    // for values just under a whole percent: 0.2999 reports 30, where cutting would give 29.
    Report("volume", std::to_string(static_cast<int>(std::lround(settings_.volume() * 100))));
}

void PlayerInput::ToggleMute() {
    settings_.ToggleMute();
    RefreshPauseItems();
    Report("mute", settings_.muted() ? "on" : "off");
}

void PlayerInput::ToggleSubtitles() {
    settings_.ToggleSubtitles();
    RefreshPauseItems();
    Report("subtitles", settings_.subtitles() ? "on" : "off");
}

void PlayerInput::OpenPause() {
    if (pause_.open()) return;
    pointer_.Forget();
    // The scene may now offer a different way back, so the buttons are laid out before Open puts
    // the focus on one of them.
    RefreshPauseItems();
    pause_.Open();
    engine_.SetPause(kPauseReason, true);
    Report("pause", "open");
}

void PlayerInput::ClosePause() {
    if (!pause_.open()) return;
    pause_.Close();
    engine_.SetPause(kPauseReason, false);
    Report("pause", "close");
}

void PlayerInput::WindowFocusLost() {
    // The release may happen outside the window and never arrive, so a press in progress is ended
    // here. With a modal up, the pause screen stays closed.
    pointer_.Cancel();
    if (modal_ == nullptr) OpenPause();
}

void PlayerInput::OverlayPress(const std::string& id, bool isPause) {
    // Ids from a modal mean something only to its owner, so they go to the callback. The ids below
    // belong to the pause screen, and at most one of them matches.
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
        // The pause is lifted before the scene operation runs, so the main menu doesn't start
        // under it.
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
            // Up and Left go back through the buttons, Down and Right go on, as in the scene.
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
        // Only noted here, for TakeFullscreenToggle to hand out. Being tested first, it works over
        // a modal, the pause screen and a text field alike.
        fullscreenToggle_ = true;
        return;
    }
    if (key.key == Key::Tab || key.key == Key::Enter || key.key == Key::Space) focusVisible_ = true;
    if (modal_ != nullptr) return ModalKey(*modal_, key, false);
    if (pause_.open()) {
        // The volume keys work on the pause screen too. They pass the steps between untouched:
        // editing() gives no field while the pause screen is open, and the first switch has no
        // case for them.
        if (key.key == Key::Mute || key.key == Key::VolumeUp || key.key == Key::VolumeDown) {
            // fall through to the volume keys below
        } else {
            return ModalKey(pause_.menu(), key, true);
        }
    }
    Refresh();
    ui::InputField* field = editing();
    // The field's editor gets the key first, and the shortcuts below see just what it leaves.
    if (field != nullptr && editor_.Key(*field, key, clipboard)) return;
    const auto& order = focus_.shown();
    switch (key.key) {
        case Key::Escape:
            OpenPause();
            return;
        case Key::Tab:
            focus_.Move(key.shift);
            editor_.ClearComposing();
            return;
        case Key::Up:
        case Key::Left:
        case Key::Down:
        case Key::Right:
            // Arrows move the focus like Tab where no field takes them.
            focusVisible_ = true;
            focus_.Move(key.key == Key::Up || key.key == Key::Left);
            return;
        case Key::Enter:
            // With a field shown, Enter submits it even if the focus is elsewhere, and Space does
            // nothing here because it arrives again as text.
            if (field != nullptr) return Submit(*field);
            [[fallthrough]];
        case Key::Space:
            if (field != nullptr) return;  // typed as text
            if (ui::Button* b = focus_.button()) return Press(b, "key");
            // With nothing focused, a screen's only button takes the key (the splash's skip).
            if (std::count_if(order.begin(), order.end(),
                              [](const auto& w) { return w.button != nullptr; }) == 1)
                if (ui::Button* only = ui::NthButton(order, 1)) Press(only, "key");
            return;
        default:
            break;
    }
    // While a field is shown every letter and digit is typed into it; none is a shortcut.
    if (field != nullptr) return;
    switch (key.key) {
        case Key::Digit:
            // The digit counts the buttons in the order shown, and a number with no button behind
            // it does nothing.
            if (ui::Button* b = ui::NthButton(order, key.digit)) Press(b, "key");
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

// Ends the edit; an answer the question refuses (the field stays up, and no clip starts) leaves
// the text as typed and gives the field a short visible cue.
void PlayerInput::Submit(ui::InputField& field) {
    Report("submit", field.gameObject()->Path());
    // Ending the edit can run scene code that destroys the field, so `field` is not used after it.
    // The handle gives null in that case, and no refusal is recorded.
    Handle<ui::InputField> submitted(&field);
    field.EndEdit();
    ui::InputField* still = submitted.get();
    if (still != nullptr && still->refused()) {
        // LookOf passes this time on for the field held here, and a later refusal replaces both.
        refusedField_ = submitted;
        refusedAt_ = engine_.unscaledTime();
        Report("refused", still->gameObject()->Path());
    }
}

void PlayerInput::Text(std::string_view utf8) {
    // Finished text takes the place of the text being composed, so the preview goes first, even
    // when no field is there to receive the result.
    editor_.ClearComposing();
    Refresh();
    ui::InputField* field = editing();
    if (field == nullptr || utf8.empty()) return;
    Report("text", field->gameObject()->Path());
    editor_.Text(*field, utf8);
}

}  // namespace tp::frontend
