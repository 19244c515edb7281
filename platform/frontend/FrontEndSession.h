#pragma once
// The frame of the game, shared by every shell: the player's input in, the game clock (with the
// longest step a frame may take), the pause rules, the clips following the game, the ad screens,
// the frame composed into a draw list and handed to the shell's target, and what it reports to
// the shell's frame log.
//
// A shell pumps its device's events into Receive, gives the time to Advance (a real-time shell)
// or runs the engine itself (the headless runner's frames), and then asks for the frame with
// DrawFrame, then presents what the session drew (the target's Present). What differs between
// shells comes in through FrameTarget and FrameLog.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/ClipOnScreen.h"
#include "platform/frontend/DrawList.h"
#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/FrameLog.h"
#include "platform/frontend/InputEvent.h"
#include "platform/frontend/PictureClock.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/frontend/TextMeasure.h"

namespace tp::frontend {

// Where a shell shows a frame: its text measure, the clip's picture and the drawing.
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    // The text measure of what Render draws with.
    virtual TextMeasure& measure() = 0;
    // Readies the picture of the clip on screen for this frame (at clip.time), filling its
    // shape and frame number (-1 where the shell does not know it); false when none can show.
    virtual bool ReadyPicture(const ClipOnScreen& clip, PictureShown& shape, int& frame) = 0;
    // No clip is on screen, or its picture could not be readied.
    virtual void ForgetPicture() {}
    // True when the picture readied differs from the one under the last frame rendered.
    virtual bool pictureChanged() const { return false; }
    // Draws the list over the picture; Present then shows it.
    virtual void Render(const DrawList& list) = 0;
    virtual void Present() {}
    // When the frame presented last is on screen: the display refresh it was presented for, in
    // seconds of std::chrono::steady_clock; negative when the shell cannot tell.
    virtual double shownAt() const { return -1; }
};

// The drawable the frame fills: its size in pixels and in the units the shell's pointer events
// use (points on a high-density display, CSS pixels on a page).
struct Viewport {
    int pixelWidth = 0, pixelHeight = 0;
    int windowWidth = 0, windowHeight = 0;
};

struct FrameRequest {
    Viewport viewport;
    double soundLag = 0;  // seconds between the sound read so far and the player's ear
    // How long before it is on screen the picture is picked: about half a display frame, so a
    // picture due near a display frame's start shows in that frame, not one later.
    double lookAhead = 0;
    // Leaves the target as it is when nothing on screen changed since the last frame rendered.
    bool skipUnchanged = false;
};

struct FrameStats {
    bool drawn = false;   // false when the last frame still stands (nothing presented)
    std::string clip;     // the clip on screen, "" for none
    int frame = -1;       // its frame number
    double decodeMs = 0;  // readying the picture
    double drawMs = 0;    // everything else
};

struct SessionOptions {
    // The clips follow the game's pause, the player's loudness and the screen (which clip is
    // heard). A run on a virtual clock decodes exactly at its time and hears nothing.
    bool clipsFollowGame = true;
    // The player's input from the start; otherwise from the first event on, so a run that
    // sends none draws as if there were no player.
    bool inputFromStart = true;
    // The screen is a touch screen: touch layout from the start, and a phone held upright (a
    // viewport taller than wide) holds the game until it turns.
    bool touchScreen = false;
};

class FrontEndSession {
public:
    // A stall (a window drag, a hidden page, a slow scene load) advances the game by at most this.
    static constexpr double kLongestStep = 0.1;

    explicit FrontEndSession(Engine& engine, SessionOptions options = {});
    // Where the frames go, from the first DrawFrame on; it outlives the session. A window
    // opens after the first frame has run, so its target comes later than the input.
    void SetTarget(FrameTarget& target);

    // Where each frame presented and each input event is reported, from now on (none: not
    // reported); it outlives the session.
    void SetLog(FrameLog* log) { log_ = log; }

    // --- input -------------------------------------------------------------------------
    // One event from the shell. While the phone is upright only the focus reaches the game. A
    // pause it opens or closes reaches the clips at once (inside the gesture, where a browser
    // lets playback start).
    void Receive(const InputEvent& event);
    // A page (or app) the player left: a lost focus, whose pause holds the clips at once.
    void PageHidden(bool hidden);
    // A pause button of the shell's own: the pause screen, as Esc opens it.
    void OpenPause();
    // A point in window units (or as fractions of the window) as a pointer on the canvas.
    PointerEvent PointerAt(PointerPhase phase, float windowX, float windowY) const;
    PointerEvent PointerAtFraction(PointerPhase phase, float fx, float fy) const;
    PlayerInput& input();
    bool quitRequested() const { return input_ && input_->quitRequested(); }

    // --- time --------------------------------------------------------------------------
    // Runs the engine's frame at the shell's clock time `now` (seconds, any origin): the game
    // advances by the time since the last call, at most kLongestStep; the first call runs the
    // frame at 0. While a clip cannot go on (it waits for its first frame, for data or for a
    // tap) the game holds, clock and all, and nothing runs: false.
    bool Advance(double now);
    // Time up to `now` does not count (the frame at 0 ran before the window opened).
    void SkipTo(double now) { lastNow_ = now; }

    // --- the frame ---------------------------------------------------------------------
    // Fits the canvas to the viewport, as DrawFrame does; a shell calls it as soon as its
    // window changes size, so the events that follow land where the player sees the canvas.
    void Fit(const Viewport& viewport);
    // Composes the frame for the viewport and renders it into the target (unless unchanged
    // and asked to skip), presents it and reports it to the log.
    const FrameStats& DrawFrame(const FrameRequest& request);
    long framesDrawn() const { return framesDrawn_; }

    // The text field taking text, in window units, with its text; none while nothing edits
    // (or the phone is upright).
    struct FieldPlace {
        ui::RectF rect;
        std::string text;
    };
    std::optional<FieldPlace> EditingField() const;
    // Where the player can press now, in window units.
    std::vector<PlayerInput::Target> Targets() const;
    // True while the game plays: no pause screen, no ad, not held for a phone upright.
    bool playing() const;
    bool upright() const { return upright_; }

private:
    void FollowUpright(bool upright);
    void FollowWithClips();
    void SyncOverlays();
    void MakeInput();
    ui::RectF ToWindow(const ui::RectF& canvas) const;

    Engine& engine_;
    FrameTarget* target_ = nullptr;
    SessionOptions options_;
    std::unique_ptr<PlayerInput> input_;
    AdOverlay ads_;
    bool adUp_ = false;
    CanvasView view_;
    float windowPerPixelX_ = 1, windowPerPixelY_ = 1;
    std::unique_ptr<FrameComposer> composer_;
    PictureClock clock_;
    DrawList frame_, last_;
    bool haveLast_ = false;
    FrameStats stats_;
    long framesDrawn_ = 0;
    FrameLog* log_ = nullptr;
    double lastNow_ = -1;
    double gameClock_ = 0;
    bool clipsPaused_ = false;
    float loudness_ = 1.0f;
    bool upright_ = false;
};

}  // namespace tp::frontend
