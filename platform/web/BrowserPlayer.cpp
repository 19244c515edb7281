#include "platform/web/BrowserPlayer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/DrawListJson.h"
#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"
#include "platform/web/Page.h"
#include "platform/web/WebClips.h"
#include "platform/web/WebKeys.h"

namespace tp::web {
namespace {

// The longest step of game time one frame may take: a page's frames stop while it is hidden or
// busy, and the game must not leap over what it missed.
constexpr double kLongestStep = 0.1;
// The least width and height of a touch target, in CSS pixels.
constexpr float kTouchTargetCss = 44;
// The clips are landscape: a phone held upright holds the game, clock and all, until it turns.
constexpr std::string_view kUprightReason = "upright";

class Player {
public:
    explicit Player(Engine& engine)
        : engine_(engine), input_(engine), touchScreen_(PageHasTouchScreen()) {
        input_.SetTouch(touchScreen_);
    }

    void Frame(double pageSeconds) {
        const PageFrame frame;
        Step(pageSeconds);
    }

    void Step(double pageSeconds) {
        const double elapsed = last_ >= 0 ? std::clamp(pageSeconds - last_, 0.0, kLongestStep) : 0;
        last_ = pageSeconds;
        // A clip that cannot go on (waiting for the network, or for a tap where the browser
        // refused to play it) holds the game, clock and all, on the last frame drawn, for as
        // long as it takes: the clip then plays whole, and its picture never shows black. The
        // page gives up on a clip only when nothing arrives for it any more.
        if (WebClipBackend::holding() && !engine_.paused()) return;
        gameClock_ += elapsed;
        engine_.RunFrame(gameClock_);
        if (input_.quitRequested()) {
            RestartPage();
            return;
        }
        FollowWithClips();
        const bool adUp = ads_.Sync(engine_.Service<adsdk::AdScreens>());
        input_.SetModal(adUp ? &ads_.menu() : nullptr,
                        [this](const std::string& id) { ads_.Press(id); });
        input_.Refresh();
        Draw();
        const bool playing = !input_.pauseOpen() && !adUp && !upright_;
        if (playing != pauseButton_) {
            pauseButton_ = playing;
            ShowPauseButton(playing);
        }
    }

    // The player's input, from the page's handlers: a pause it opens or closes reaches the
    // clips inside the same gesture, where a browser lets playback start. While the phone is
    // upright only the page's focus reaches the game.
    void Receive(const frontend::InputEvent& event) {
        if (upright_ && !std::holds_alternative<frontend::FocusEvent>(event)) return;
        input_.Receive(event);
        FollowWithClips();
    }

    // A hidden page is a lost focus, as for a desktop window; the pause it opens holds the clips
    // at once, since a hidden page runs no frames.
    void PageHidden(bool hidden) { Receive(frontend::FocusEvent{!hidden}); }

    // The page's pause button: the pause screen, as Esc opens it.
    void Pause() {
        if (!upright_ && input_.modal() == nullptr) input_.OpenPause();
        FollowWithClips();
    }
    // Where the player can press now, in CSS pixels, as JSON for the page's tests.
    std::string TargetsJson() const {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& t : input_.Targets()) {
            const ui::RectF px = view_.ToPixels(t.rect);
            out.push_back({{"name", t.name},
                           {"rect",
                            {px.x * cssPerPixel_, px.y * cssPerPixel_, px.w * cssPerPixel_,
                             px.h * cssPerPixel_}}});
        }
        return out.dump();
    }

    // A point of the page, in CSS pixels, as a point of the canvas.
    frontend::PointerEvent Pointer(frontend::PointerPhase phase, float cssX, float cssY) const {
        frontend::PointerEvent p;
        p.phase = phase;
        p.inCanvas = view_.ToCanvas(cssX, cssY, p.x, p.y);
        return p;
    }

    bool editing() const { return input_.editing() != nullptr; }

    // The text input element's whole value is the field's text.
    void FieldText(const std::string& text) {
        if (ui::InputField* field = input_.editing()) field->SetText(text);
    }

private:
    // The clips follow the game's pause and the player's loudness.
    void FollowWithClips() {
        if (engine_.paused() != clipsPaused_) {
            clipsPaused_ = engine_.paused();
            WebClipBackend::SetPaused(clipsPaused_);
        }
        if (input_.loudness() != loudness_) {
            loudness_ = input_.loudness();
            WebClipBackend::SetLoudness(loudness_);
        }
    }

    void Draw() {
        const Viewport vp = FitViewport();
        if (vp.pixelWidth <= 0 || vp.pixelHeight <= 0) return;
        view_.Fit(vp.pixelWidth, vp.pixelHeight, vp.cssWidth, vp.cssHeight);
        cssPerPixel_ = static_cast<float>(vp.cssWidth) / static_cast<float>(vp.pixelWidth);
        input_.SetMinTarget(view_.WindowToCanvas(kTouchTargetCss));
        FollowUpright(touchScreen_ && vp.cssHeight > vp.cssWidth);

        frontend::FrameInput in;
        in.input = &input_;
        in.ads = &ads_;
        in.turnPhone = upright_;
        frontend::PictureShown picture;
        auto* system = engine_.Service<video::VideoSystem>();
        video::VideoPlayer* onScreen = system != nullptr ? system->onScreen() : nullptr;
        if (onScreen != nullptr && onScreen->gameObject()->activeInHierarchy() &&
            WebClipBackend::PictureShape(onScreen->source(), picture.width, picture.height)) {
            picture.clip = onScreen->gameObject()->name();
            in.picture = &picture;
        }
        composer_.Compose(engine_, view_, {0, 0, vp.pixelWidth, vp.pixelHeight}, in, list_);
        // An unchanged frame is not drawn again.
        if (list_ != shown_) {
            DrawOnPage(frontend::ToJson(list_).dump());
            std::swap(list_, shown_);
        }
        PlaceField(vp);
    }

    void FollowUpright(bool upright) {
        if (upright == upright_) return;
        upright_ = upright;
        engine_.Trace(TraceEvent::Page(TraceKind::PageTurned, upright));
        engine_.SetPause(kUprightReason, upright);
    }

    void PlaceField(const Viewport& vp) {
        FieldOnPage f;
        ui::InputField* field = upright_ ? nullptr : input_.editing();
        if (field != nullptr) {
            const ui::RectF px = view_.ToPixels(ui::CanvasRect(*field->gameObject()));
            const float k = static_cast<float>(vp.cssWidth) / static_cast<float>(vp.pixelWidth);
            f.editing = true;
            f.x = px.x * k;
            f.y = px.y * k;
            f.w = px.w * k;
            f.h = px.h * k;
            // Below 16 CSS pixels a phone's browser zooms the page when the field takes focus.
            f.fontCss = std::max(16, static_cast<int>(std::lround(f.h * 0.45f)));
            f.text = field->text;
        }
        PlaceTextInput(f);
    }

    Engine& engine_;
    frontend::CanvasView view_;
    frontend::PlayerInput input_;
    frontend::AdOverlay ads_;
    PageTextMeasure measure_;
    frontend::FrameComposer composer_{measure_};
    frontend::DrawList list_, shown_;
    double last_ = -1;
    double gameClock_ = 0;
    bool clipsPaused_ = false;
    float loudness_ = 1.0f;
    const bool touchScreen_;
    bool upright_ = false;
    bool pauseButton_ = false;
    float cssPerPixel_ = 1;
};

std::unique_ptr<Player>& Current() {
    static std::unique_ptr<Player> player;
    return player;
}

frontend::PadMap& Pads() {
    static frontend::PadMap pads;
    return pads;
}

}  // namespace

void PlayInBrowser(Engine& engine) {
    Current() = std::make_unique<Player>(engine);
    OnPageHidden([&engine](bool hidden) {
        engine.Trace(TraceEvent::Page(TraceKind::PageVisibility, hidden));
        Current()->PageHidden(hidden);
    });
    engine.Boot();
    RunOnAnimationFrames([](double pageSeconds) { Current()->Frame(pageSeconds); });
}

}  // namespace tp::web

// The page's input, from its event handlers; each returns whether a text field is editing
// afterwards, so the page can give its input element the focus inside the same gesture.
extern "C" {
EMSCRIPTEN_KEEPALIVE int tp_web_pointer(int phase, float cssX, float cssY, int touch) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    const auto p = static_cast<tp::frontend::PointerPhase>(std::clamp(phase, 0, 2));
    tp::frontend::PointerEvent event = player->Pointer(p, cssX, cssY);
    event.touch = touch != 0;
    player->Receive(event);
    return player->editing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tp_web_key(const char* code, int shift, int ctrl, int alt, int meta,
                                    int repeat) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    tp::frontend::KeyEvent key;
    key.code = tp::web::KeyCodeOf(code);
    key.mods = {shift != 0, ctrl != 0, alt != 0, meta != 0};
    key.repeat = repeat != 0;
    if (key.code != tp::frontend::KeyCode::Unknown) player->Receive(key);
    return player->editing() ? 1 : 0;
}

// A controller's button or stick axis, by its index in the Gamepad API's standard mapping, each
// time it changes; `pad` is the controller's Gamepad.index. Returns whether a key was sent and a
// text field is editing afterwards.
EMSCRIPTEN_KEEPALIVE int tp_web_pad_button(int pad, int index, int pressed) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    auto key = tp::web::Pads().Button(pad, tp::web::PadButtonOf(index), pressed != 0);
    if (key) player->Receive(*key);
    return key && player->editing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tp_web_pad_axis(int pad, int index, double value) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    auto key = tp::web::Pads().Axis(pad, tp::web::PadAxisOf(index), static_cast<float>(value));
    if (key) player->Receive(*key);
    return key && player->editing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tp_web_pad_gone(int pad) { tp::web::Pads().Remove(pad); }

// The page's pause button.
EMSCRIPTEN_KEEPALIVE void tp_web_pause() {
    if (auto& player = tp::web::Current()) player->Pause();
}

// The history's back gesture: a phone's back key, which opens the pause screen while playing.
EMSCRIPTEN_KEEPALIVE void tp_web_back() {
    auto& player = tp::web::Current();
    if (!player) return;
    tp::frontend::KeyEvent key;
    key.code = tp::frontend::KeyCode::Back;
    player->Receive(key);
}

// The player's targets now, in CSS pixels (JSON), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tp_web_targets() {
    static std::string json;
    auto& player = tp::web::Current();
    json = player ? player->TargetsJson() : "[]";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void tp_web_field_text(const char* text) {
    if (auto& player = tp::web::Current()) player->FieldText(text);
}
}
