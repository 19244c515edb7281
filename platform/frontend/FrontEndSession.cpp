/*
 * Carries a shell's events, clock and viewport through the engine to a drawn frame. Receive hands
 * events to the input, Advance adds a capped step to the game clock and runs the engine, and
 * DrawFrame readies the clip's picture, composes a draw list and renders it. Pausing ties them
 * together: an upright phone pauses the engine, and the clips hear of a changed pause or loudness
 * after an event or an engine frame. Until SetTarget has been called, DrawFrame only syncs the ad
 * overlay and returns empty stats.
 */
#include "platform/frontend/FrontEndSession.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"

namespace tp::frontend {
namespace {

using Clock = std::chrono::steady_clock;

// A finger's least target, in window units (points on a high-density display, CSS pixels on a
// page).
constexpr float kTouchTarget = 44;
// The clips are landscape: a phone held upright holds the game, clock and all, until it turns.
constexpr std::string_view kUprightReason = "upright";

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Null when the engine has no video system, so each caller checks before using the result.
video::ClipBackend* ClipsOf(Engine& engine) {
    auto* system = engine.Service<video::VideoSystem>();
    return system != nullptr ? &system->backend() : nullptr;
}

}  // namespace

FrontEndSession::FrontEndSession(Engine& engine, SessionOptions options)
    : engine_(engine), options_(options) {
    if (options_.inputFromStart) MakeInput();
}

void FrontEndSession::SetTarget(FrameTarget& target) {
    target_ = &target;
    composer_ = std::make_unique<FrameComposer>(target.measure());
}

void FrontEndSession::MakeInput() {
    input_ = std::make_unique<PlayerInput>(engine_);
    input_->SetTouch(options_.touchScreen);
    // Reads log_ when an event arrives, not here, so a log set after construction still gets the
    // input.
    input_->onInput = [this](std::string_view kind, std::string_view detail) {
        if (log_ != nullptr) log_->Input(kind, detail, engine_.time());
    };
}

// Makes the input on first use. From then on the composer is given a player, even if no event has
// come yet.
PlayerInput& FrontEndSession::input() {
    if (!input_) MakeInput();
    return *input_;
}

void FrontEndSession::Receive(const InputEvent& event) {
    // The focus passes even while upright, so a player who leaves the app with the phone upright
    // is still noticed.
    if (upright_ && !std::holds_alternative<FocusEvent>(event)) return;
    input().Receive(event);
    FollowWithClips();
}

void FrontEndSession::PageHidden(bool hidden) {
    engine_.Trace(TraceEvent::Page(TraceKind::PageVisibility, hidden));
    Receive(FocusEvent{!hidden});
}

void FrontEndSession::OpenPause() {
    // input() runs before input_ is used directly, so the pointer is set by then. An ad or another
    // modal already up keeps the pause screen from opening.
    if (!upright_ && input().modal() == nullptr) input_->OpenPause();
    FollowWithClips();
}

PointerEvent FrontEndSession::PointerAt(PointerPhase phase, float windowX, float windowY) const {
    PointerEvent p;
    p.phase = phase;
    p.inCanvas = view_.ToCanvas(windowX, windowY, p.x, p.y);
    return p;
}

PointerEvent FrontEndSession::PointerAtFraction(PointerPhase phase, float fx, float fy) const {
    PointerEvent p;
    p.phase = phase;
    p.inCanvas = view_.FractionToCanvas(fx, fy, p.x, p.y);
    p.touch = true;
    return p;
}

bool FrontEndSession::Advance(double now) {
    // Before the first call lastNow_ is negative, so the step is 0. From 10.00 to 10.35 the step
    // is cut to 0.1, and a clock that runs backwards gives 0 rather than a negative step.
    const double elapsed = lastNow_ >= 0 ? std::clamp(now - lastNow_, 0.0, kLongestStep) : 0;
    // Stored before the hold below can return, so time spent waiting for a clip is dropped and not
    // caught up afterwards.
    lastNow_ = now;
    // A clip that cannot go on holds the game, clock and all, on the last frame drawn, for as
    // long as it takes: the clip then plays whole, and its picture never shows black.
    video::ClipBackend* clips = ClipsOf(engine_);
    // A paused engine runs its frame even when a clip is holding; only an unpaused game waits.
    if (clips != nullptr && clips->holding() && !engine_.paused()) return false;
    gameClock_ += elapsed;
    // RunFrame takes the summed game time, not the step. The frame may change the pause, so the
    // clips are synced after it.
    engine_.RunFrame(gameClock_);
    FollowWithClips();
    if (clips != nullptr && options_.clipsFollowGame) {
        // The clip on screen is the one heard.
        video::VideoPlayer* shown = ShownClip(engine_);
        // Null when no clip is shown or the shown one is not playing, so a clip that has left the
        // screen is not kept as the one heard.
        clips->Hear(shown != nullptr && shown->isPlaying() ? shown->source() : nullptr);
    }
    return true;
}

// The clips follow the game's pause and the player's loudness.
void FrontEndSession::FollowWithClips() {
    video::ClipBackend* clips = ClipsOf(engine_);
    if (clips == nullptr || !options_.clipsFollowGame) return;
    // The last values sent are kept in clipsPaused_ and loudness_, so the backend is called only
    // on a change, however often this runs.
    if (engine_.paused() != clipsPaused_) {
        clipsPaused_ = engine_.paused();
        clips->SetPaused(clipsPaused_);
    }
    const float loudness = input_ ? input_->loudness() : 1.0f;
    if (loudness != loudness_) {
        loudness_ = loudness;
        clips->SetLoudness(loudness_);
    }
}

// An ad's screen takes every input while it is up.
void FrontEndSession::SyncOverlays() {
    // Runs without an input too, because playing() reads adUp_.
    adUp_ = ads_.Sync(engine_.Service<adsdk::AdScreens>());
    if (!input_) return;
    input_->SetModal(adUp_ ? &ads_.menu() : nullptr,
                     [this](const std::string& id) { ads_.Press(id); });
    input_->Refresh();
}

void FrontEndSession::Fit(const Viewport& vp) {
    // A viewport without pixels, such as a minimised window may report, keeps the previous fit and
    // avoids dividing by zero below.
    if (vp.pixelWidth <= 0 || vp.pixelHeight <= 0) return;
    view_.Fit(vp.pixelWidth, vp.pixelHeight, vp.windowWidth, vp.windowHeight);
    // Below 1 on a high-density display: 1280 points over 2560 pixels gives 0.5.
    windowPerPixelX_ = static_cast<float>(vp.windowWidth) / static_cast<float>(vp.pixelWidth);
    windowPerPixelY_ = static_cast<float>(vp.windowHeight) / static_cast<float>(vp.pixelHeight);
    // An input made after this call gets its least target at the next Fit, which DrawFrame runs
    // for each frame it draws.
    if (input_) input_->SetMinTarget(view_.WindowToCanvas(kTouchTarget));
    FollowUpright(options_.touchScreen && vp.windowHeight > vp.windowWidth);
}

void FrontEndSession::FollowUpright(bool upright) {
    // Fit calls this for each frame, so the trace and the pause must happen only on an actual
    // turn.
    if (upright == upright_) return;
    upright_ = upright;
    engine_.Trace(TraceEvent::Page(TraceKind::PageTurned, upright));
    engine_.SetPause(kUprightReason, upright);
}

// The returned reference is to stats_, which the next call resets; a caller that needs the numbers
// longer copies them.
const FrameStats& FrontEndSession::DrawFrame(const FrameRequest& request) {
    stats_ = FrameStats{};
    SyncOverlays();
    const Viewport& vp = request.viewport;
    // composer_ is made together with target_, so this check covers both.
    if (target_ == nullptr || vp.pixelWidth <= 0 || vp.pixelHeight <= 0) return stats_;
    const auto start = Clock::now();
    Fit(vp);

    PictureShown picture;
    bool shown = false;
    if (auto on = FindClipOnScreen(engine_, clock_, request.soundLag, request.lookAhead)) {
        const auto decodeStart = Clock::now();
        int frame = -1;
        shown = target_->ReadyPicture(*on, picture, frame);
        stats_.decodeMs = MsSince(decodeStart);
        if (shown) {
            picture.clip = on->player->gameObject()->name();
            stats_.clip = picture.clip;
            stats_.frame = frame;
        }
    }
    // Covers both a frame without a clip and a clip whose picture could not be readied.
    if (!shown) target_->ForgetPicture();

    FrameInput in;
    in.input = input_.get();
    in.ads = &ads_;
    in.picture = shown ? &picture : nullptr;
    in.turnPhone = upright_;
    composer_->Compose(engine_, view_, {0, 0, vp.pixelWidth, vp.pixelHeight}, in, frame_);

    // The same list over the same picture comes out the same.
    if (request.skipUnchanged && haveLast_ && frame_ == last_ && !target_->pictureChanged()) {
        stats_.drawMs = std::max(0.0, MsSince(start) - stats_.decodeMs);
        return stats_;
    }
    target_->Render(frame_);
    // The rendered list becomes the one to compare with, without a copy; the older list is left
    // for the next Compose to fill.
    std::swap(frame_, last_);
    haveLast_ = true;
    // Measured before Present, so waiting for the display is not counted. With 6 ms since the
    // start and 4 ms of decoding, drawMs is 2.
    stats_.drawMs = std::max(0.0, MsSince(start) - stats_.decodeMs);
    target_->Present();
    stats_.drawn = true;
    ++framesDrawn_;
    // Logged after Present, because shownAt tells of the frame presented last.
    if (log_ != nullptr)
        log_->Frame(engine_.time(), stats_.clip, stats_.frame, stats_.decodeMs, stats_.drawMs,
                    target_->shownAt());
    return stats_;
}

ui::RectF FrontEndSession::ToWindow(const ui::RectF& canvas) const {
    // Goes from canvas units to drawable pixels and then to window units, using the scales of the
    // last Fit.
    const ui::RectF px = view_.ToPixels(canvas);
    const float kx = windowPerPixelX_, ky = windowPerPixelY_;
    return {px.x * kx, px.y * ky, px.w * kx, px.h * ky};
}

std::optional<FrontEndSession::FieldPlace> FrontEndSession::EditingField() const {
    ui::InputField* field = upright_ || !input_ ? nullptr : input_->editing();
    if (field == nullptr) return std::nullopt;
    return FieldPlace{ToWindow(ui::CanvasRect(*field->gameObject())), field->text};
}

std::vector<PlayerInput::Target> FrontEndSession::Targets() const {
    std::vector<PlayerInput::Target> targets;
    if (!input_) return targets;
    for (auto& t : input_->Targets()) targets.push_back({t.name, ToWindow(t.rect)});
    return targets;
}

bool FrontEndSession::playing() const {
    return !(input_ && input_->pauseOpen()) && !adUp_ && !upright_;
}

}  // namespace tp::frontend
