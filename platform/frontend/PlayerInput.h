#pragma once
// What the player's pointer and keys do, apart from any window system. A backend turns its
// events into InputEvents; this facade sends each where it belongs: the pointer over the
// widgets (PointerInput.h), the focus over the layers shown (FocusLayers.h), the text field
// being edited (FieldEditor.h), the pause screen (PauseScreen.h) and the player's settings
// (PlayerSettings.h), or a screen that takes every input while it is up (an ad).

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/frontend/FieldEditor.h"
#include "platform/frontend/FocusLayers.h"
#include "platform/frontend/InputEvent.h"
#include "platform/frontend/KeyMap.h"
#include "platform/frontend/OverlayMenu.h"
#include "platform/frontend/PauseScreen.h"
#include "platform/frontend/PlayerSettings.h"
#include "platform/frontend/PointerInput.h"
#include "platform/frontend/TextEdit.h"

namespace tp::frontend {

// How a widget looks now.
struct WidgetLook {
    bool hovered = false;
    bool pressed = false;
    bool focused = false;   // shown as a ring only after keyboard use
    double refusedAt = -1;  // a field: when it last turned down a typed answer (unscaled)
};

class PlayerInput {
public:
    explicit PlayerInput(Engine& engine);

    // One event from the backend: a pointer, a key through the key map, text, or focus. A
    // regained focus leaves the pause screen up until the player resumes. A finger's press
    // puts the front end in its touch layout, a key other than a phone's back (or one typed into
    // a field, where a soft keyboard sends keys too) back in its key layout.
    void Receive(const InputEvent& event);

    // Touch in use: the pause screen's touch layout, hints for a tap, no hover, and hit areas
    // of at least the touch target's size. A shell whose screen is a touch screen starts with it.
    void SetTouch(bool touch);
    bool touchInUse() const { return pointer_.touch(); }
    // A touch target's least width and height in canvas units (the shell knows its screen's
    // units); applied while touch is in use.
    void SetMinTarget(float canvasUnits);

    // Pointer positions are on the canvas; a pointer outside it passes inCanvas false.
    void PointerMove(float x, float y, bool inCanvas = true);
    void PointerDown(float x, float y, bool inCanvas = true);
    void PointerUp(float x, float y, bool inCanvas = true);
    void KeyDown(const KeyPress& key);
    // Committed text from the platform's text input (an input method's result included).
    void Text(std::string_view utf8);
    // Text an input method is still composing; shown, not yet part of the field.
    void Compose(std::string text) { editor_.Compose(std::move(text)); }
    void WindowFocusLost();

    // A screen that takes every input while it is up (an ad); null when there is none.
    // onPress receives the id of the item pressed.
    void SetModal(OverlayMenu* modal, std::function<void(const std::string&)> onPress);

    // Called once a frame: follows the widgets as the game shows and hides them.
    void Refresh();

    // --- what to draw --------------------------------------------------------------------
    WidgetLook LookOf(const Component* widget) const;
    // Never while touch is in use: a soft keyboard's Enter is no keyboard play.
    bool focusVisible() const { return focusVisible_ && !pointer_.touch(); }
    // The text field taking text, or null: the focused one, else the first one shown, so that
    // typing always reaches an answer field on screen.
    ui::InputField* editing() const;
    const std::string& composing() const { return editor_.composing(); }
    // Where the player can press now, in canvas units: an ad's or the pause screen's buttons
    // while one is up, else the game's widgets, each by its hit area.
    struct Target {
        std::string name;  // an item's id, or a widget's object path
        ui::RectF rect;
    };
    std::vector<Target> Targets() const;
    // The caret and selection in the editing field's text.
    const EditState& edit() const { return editor_.edit(); }
    bool pauseOpen() const { return pause_.open(); }
    OverlayMenu& pauseMenu() { return pause_.menu(); }
    const OverlayMenu& pauseMenu() const { return pause_.menu(); }
    OverlayMenu* modal() const { return modal_; }

    // --- what the front end does ---------------------------------------------------------
    float volume() const { return settings_.volume(); }  // 0 to 1
    bool muted() const { return settings_.muted(); }
    // The gain the player hears: the square of the volume (a perceptual curve), 0 when muted.
    float loudness() const { return settings_.loudness(); }
    bool subtitles() const { return settings_.subtitles(); }
    double volumeChangedAt() const { return settings_.volumeChangedAt(); }  // unscaled, < 0 never
    bool quitRequested() const { return quit_; }
    // True once for each F11.
    bool TakeFullscreenToggle();

    void OpenPause();
    void ClosePause();

    // The text Ctrl+V pastes: the platform's clipboard, as the backend reads it.
    std::function<std::string()> clipboard;

    // Every input event, for the metrics: its kind and what it reached.
    std::function<void(std::string_view kind, std::string_view detail)> onInput;

private:
    void Report(std::string_view kind, std::string_view detail);
    void Press(ui::Button* button, std::string_view how);
    void FocusOn(Component* widget);
    void ModalKey(OverlayMenu& menu, const KeyPress& key, bool isPause);
    void OverlayPress(const std::string& id, bool isPause);
    void ChangeVolume(float delta);
    void ToggleMute();
    void ToggleSubtitles();
    void RefreshPauseItems();
    void LeaveHover();
    void Submit(ui::InputField& field);

    Engine& engine_;
    PointerInput pointer_;
    FocusLayers focus_;
    FieldEditor editor_;
    PauseScreen pause_;
    PlayerSettings settings_;
    OverlayMenu* modal_ = nullptr;
    std::function<void(const std::string&)> modalPress_;
    Handle<ui::InputField> refusedField_;
    double refusedAt_ = -1;
    bool focusVisible_ = false;
    bool quit_ = false;
    bool fullscreenToggle_ = false;
};

}  // namespace tp::frontend
