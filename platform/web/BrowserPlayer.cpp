#include "platform/web/BrowserPlayer.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "platform/frontend/DrawListJson.h"
#include "platform/frontend/FrontEndSession.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"
#include "platform/web/Page.h"
#include "platform/web/WebKeys.h"

namespace tp::web {
namespace {

// The page's canvas over the clips' elements: the page draws each clip itself, so a frame
// needs only the shape of its picture.
class PageScreen : public frontend::FrameTarget {
public:
    explicit PageScreen(Engine& engine) : engine_(engine) {}
    frontend::TextMeasure& measure() override { return measure_; }
    bool ReadyPicture(const frontend::ClipOnScreen& clip, frontend::PictureShown& shape,
                      int& frame) override {
        (void)frame;
        auto* system = engine_.Service<video::VideoSystem>();
        return system != nullptr &&
               system->backend().PictureShape(*clip.source, shape.width, shape.height);
    }
    void Render(const frontend::DrawList& list) override {
        DrawOnPage(frontend::ToJson(list).dump());
    }

private:
    Engine& engine_;
    PageTextMeasure measure_;
};

frontend::SessionOptions PageSession() {
    frontend::SessionOptions options;
    options.touchScreen = PageHasTouchScreen();
    return options;
}

class Player {
public:
    explicit Player(Engine& engine) : screen_(engine), session_(engine, PageSession()) {
        session_.SetTarget(screen_);
    }

    void Frame(double pageSeconds) {
        const PageFrame frame;
        if (!session_.Advance(pageSeconds)) return;
        if (session_.quitRequested()) {
            RestartPage();
            return;
        }
        const Viewport vp = FitViewport();
        frontend::FrameRequest request;
        request.viewport = {vp.pixelWidth, vp.pixelHeight, vp.cssWidth, vp.cssHeight};
        // An unchanged frame is not drawn again.
        request.skipUnchanged = true;
        session_.DrawFrame(request);
        if (vp.pixelWidth > 0 && vp.pixelHeight > 0) PlaceField();
        if (session_.playing() != pauseButton_) {
            pauseButton_ = session_.playing();
            ShowPauseButton(pauseButton_);
        }
    }

    frontend::FrontEndSession& session() { return session_; }

    // Where the player can press now, in CSS pixels, as JSON for the page's tests.
    std::string TargetsJson() const {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& t : session_.Targets())
            out.push_back({{"name", t.name}, {"rect", {t.rect.x, t.rect.y, t.rect.w, t.rect.h}}});
        return out.dump();
    }

    bool editing() { return session_.input().editing() != nullptr; }

    // The text input element's whole value is the field's text.
    void FieldText(const std::string& text) {
        if (ui::InputField* field = session_.input().editing()) field->SetText(text);
    }

private:
    void PlaceField() {
        FieldOnPage f;
        if (auto field = session_.EditingField()) {
            f.editing = true;
            f.x = field->rect.x;
            f.y = field->rect.y;
            f.w = field->rect.w;
            f.h = field->rect.h;
            // Below 16 CSS pixels a phone's browser zooms the page when the field takes focus.
            f.fontCss = std::max(16, static_cast<int>(std::lround(f.h * 0.45f)));
            f.text = field->text;
        }
        PlaceTextInput(f);
    }

    PageScreen screen_;
    frontend::FrontEndSession session_;
    bool pauseButton_ = false;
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
    OnPageHidden([](bool hidden) { Current()->session().PageHidden(hidden); });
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
    tp::frontend::PointerEvent event = player->session().PointerAt(p, cssX, cssY);
    event.touch = touch != 0;
    player->session().Receive(event);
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
    if (key.code != tp::frontend::KeyCode::Unknown) player->session().Receive(key);
    return player->editing() ? 1 : 0;
}

// A controller's button or stick axis, by its index in the Gamepad API's standard mapping, each
// time it changes; `pad` is the controller's Gamepad.index. Returns whether a key was sent and a
// text field is editing afterwards.
EMSCRIPTEN_KEEPALIVE int tp_web_pad_button(int pad, int index, int pressed) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    auto key = tp::web::Pads().Button(pad, tp::web::PadButtonOf(index), pressed != 0);
    if (key) player->session().Receive(*key);
    return key && player->editing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int tp_web_pad_axis(int pad, int index, double value) {
    auto& player = tp::web::Current();
    if (!player) return 0;
    auto key = tp::web::Pads().Axis(pad, tp::web::PadAxisOf(index), static_cast<float>(value));
    if (key) player->session().Receive(*key);
    return key && player->editing() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tp_web_pad_gone(int pad) { tp::web::Pads().Remove(pad); }

// The page's pause button.
EMSCRIPTEN_KEEPALIVE void tp_web_pause() {
    if (auto& player = tp::web::Current()) player->session().OpenPause();
}

// The history's back gesture: a phone's back key, which opens the pause screen while playing.
EMSCRIPTEN_KEEPALIVE void tp_web_back() {
    auto& player = tp::web::Current();
    if (!player) return;
    tp::frontend::KeyEvent key;
    key.code = tp::frontend::KeyCode::Back;
    player->session().Receive(key);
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
