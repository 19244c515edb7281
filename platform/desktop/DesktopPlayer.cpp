#include "platform/desktop/DesktopPlayer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/desktop/AudioOut.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/Gamepads.h"
#include "platform/desktop/SdlKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerProfile.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/Metrics.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/video/FfmpegBackend.h"
#include "platform/video/VideoPlayer.h"

namespace tp::desktop {
namespace {

using SteadyClock = std::chrono::steady_clock;
using frontend::FocusEvent;
using frontend::PointerEvent;
using frontend::PointerPhase;
using frontend::TextEvent;

// A stall (a window drag, a slow scene load) advances the game by at most this much.
constexpr double kLongestStep = 0.1;

struct SdlSession {
    bool video = false, audio = false, ttf = false, controllers = false;
    ~SdlSession() {
        if (ttf) TTF_Quit();
        if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (audio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The main loop's state: one window, its drawing, the player's input and the sound.
class WindowPlayer {
public:
    WindowPlayer(Engine& engine, const WindowOptions& options) : engine_(engine), options_(options) {}
    int Run(std::ostream& err);

private:
    bool OpenWindow(std::ostream& err);
    void Handle(const SDL_Event& e);
    void Fit();
    void FollowTextInput();
    void ToggleFullscreen();

    Engine& engine_;
    WindowOptions options_;
    SdlSession sdl_;
    Gamepads gamepads_;  // closed before SDL quits
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    bool vsync_ = false;
    int refreshHz_ = 60;
    frontend::CanvasView view_;
    SDL_Rect windowed_{};  // where the window was before it went fullscreen
    std::unique_ptr<CanvasRenderer> drawing_;
    std::unique_ptr<frontend::PlayerInput> input_;
    std::shared_ptr<video::FfmpegBackend> video_;
    AudioOut audio_;
    frontend::Metrics metrics_;
    bool quit_ = false;
    frontend::AdOverlay ads_;
};

bool WindowPlayer::OpenWindow(std::ostream& err) {
    if (!DisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        err << kNoDisplayMessage;
        return false;
    }
    sdl_.video = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_.reset(SDL_CreateWindow("tapeplay", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   static_cast<int>(ui::kCanvasWidth),
                                   static_cast<int>(ui::kCanvasHeight), flags));
    if (!window_) {
        err << kNoDisplayMessage;
        return false;
    }
    SDL_SetWindowMinimumSize(window_.get(), 320, 180);
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) {
        err << "tapeplay: cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // The software renderer copies to the window at once: its vsync flag waits for nothing.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && SDL_strcmp(info.name, "software") != 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshHz_ = mode.refresh_rate;
    return true;
}

void WindowPlayer::Fit() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    view_.Fit(pw, ph, ww, wh);
    // A finger's least target, in window units (points on a high-density display).
    constexpr float kTouchTarget = 44;
    if (input_) input_->SetMinTarget(view_.WindowToCanvas(kTouchTarget));
}

void WindowPlayer::ToggleFullscreen() {
    SDL_Window* w = window_.get();
    const bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_Rect bounds{};
    if (!full) {
        SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
        // Without a window manager nobody answers the fullscreen request and the window keeps
        // its size while SDL draws for the display's: the window takes the display's bounds
        // itself first.
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w), &bounds) == 0) {
            SDL_SetWindowPosition(w, bounds.x, bounds.y);
            SDL_SetWindowSize(w, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    if (full && windowed_.w > 0 && windowed_.h > 0) {
        SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
    }
    Fit();
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetFullscreen(!full);
}

void WindowPlayer::FollowTextInput() {
    ui::InputField* field = input_->editing();
    if (field != nullptr) {
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
        // Tell an input method where the field is, in window units.
        ui::RectF px = view_.ToPixels(ui::CanvasRect(*field->gameObject()));
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &pw, &ph);
        SDL_GetWindowSize(window_.get(), &ww, &wh);
        float kx = pw > 0 ? static_cast<float>(ww) / static_cast<float>(pw) : 1;
        float ky = ph > 0 ? static_cast<float>(wh) / static_cast<float>(ph) : 1;
        SDL_Rect r{static_cast<int>(px.x * kx), static_cast<int>(px.y * ky),
                   static_cast<int>(px.w * kx), static_cast<int>(px.h * ky)};
        SDL_SetTextInputRect(&r);
    } else if (SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

void WindowPlayer::Handle(const SDL_Event& e) {
    PointerEvent p;
    // A mouse event's point, in window units.
    auto mouse = [&](PointerPhase phase, Sint32 x, Sint32 y) {
        p.phase = phase;
        p.inCanvas = view_.ToCanvas(static_cast<float>(x), static_cast<float>(y), p.x, p.y);
        input_->Receive(p);
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input_->Receive(FocusEvent{false});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_->Receive(FocusEvent{true});
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Fit();
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                mouse(PointerPhase::Move, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouse(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up, e.button.x,
                  e.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            p.phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                      : e.type == SDL_FINGERUP ? PointerPhase::Up
                                               : PointerPhase::Move;
            p.inCanvas = view_.FractionToCanvas(e.tfinger.x, e.tfinger.y, p.x, p.y);
            p.touch = true;
            input_->Receive(p);
            break;
        case SDL_KEYDOWN:
            if (auto key = TranslateKey(e.key)) input_->Receive(*key);
            break;
        case SDL_TEXTINPUT:
            input_->Receive(TextEvent{e.text.text, false});
            break;
        case SDL_TEXTEDITING:
            input_->Receive(TextEvent{e.edit.text, true});
            break;
        default:
            if (auto key = gamepads_.Translate(e)) input_->Receive(*key);
            break;
    }
}

int WindowPlayer::Run(std::ostream& err) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The software renderer draws straight into the window's own surface.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!options_.metricsFile.empty()) {
        std::string error;
        if (!metrics_.Open(options_.metricsFile, error)) {
            err << "tapeplay: " << error << "\n";
            return 1;
        }
    }
    // The first frame opens the first scene, and its clips with their first pictures, before
    // the window: decoding them and opening the window then take no longer than the slower.
    auto* timeline = engine_.Service<video::VideoSystem>();
    video_ = video::InstallDecodedVideo(engine_, timeline != nullptr ? timeline->clipRoot() : ".",
                                        video::FfmpegBackend::Timing::RealTime);
    input_ = std::make_unique<frontend::PlayerInput>(engine_);
    input_->clipboard = [] {
        char* text = SDL_GetClipboardText();
        std::string pasted = text != nullptr ? text : "";
        SDL_free(text);
        return pasted;
    };
    // The window opens as the player left it.
    if (const auto* profile = engine_.Service<PlayerProfile>();
        profile != nullptr && profile->fullscreen())
        options_.fullscreen = true;
    input_->onInput = [this](std::string_view kind, std::string_view detail) {
        metrics_.Input(kind, detail, engine_.time());
    };
    engine_.Boot();
    engine_.RunFrame(0);

    if (SDL_Init(SDL_INIT_EVENTS) != 0 || !OpenWindow(err)) return 1;
    // Controllers already plugged in arrive as device events, like those plugged in later.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        sdl_.controllers = true;
    else
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
    if (TTF_Init() != 0) {
        err << "tapeplay: cannot draw text: " << TTF_GetError() << "\n";
        return 1;
    }
    sdl_.ttf = true;
    SDL_StopTextInput();
    Fit();
    drawing_ = std::make_unique<CanvasRenderer>(renderer_.get(), options_.fontFile);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdl_.audio = true;
        std::string error;
        if (!audio_.Open(video_->sound(), video_->soundFormat(), error)) Log::Warning(error);
    } else {
        Log::Warning(std::string("no sound: ") + SDL_GetError());
    }

    auto last = SteadyClock::now();
    double gameClock = 0;
    bool first = true;
    const auto frameBudget = std::chrono::duration_cast<SteadyClock::duration>(
        std::chrono::duration<double>(1.0 / refreshHz_));
    // Without vsync the loop wakes on a fixed grid, so a 30 fps clip keeps an even two-frame
    // step instead of drifting by each wake-up's lateness.
    auto nextWake = SteadyClock::now();
    while (!quit_) {
        const auto frameStart = SteadyClock::now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        if (input_->TakeFullscreenToggle()) ToggleFullscreen();
        if (quit_ || input_->quitRequested()) break;

        if (!first) {
            gameClock += std::min(kLongestStep, std::chrono::duration<double>(frameStart - last).count());
            engine_.RunFrame(gameClock);
        }
        first = false;
        last = frameStart;

        // Clips follow the game's pause; the clip on screen is the one heard.
        video_->SetPaused(engine_.paused());
        auto* system = engine_.Service<video::VideoSystem>();
        video::VideoPlayer* onScreen = system != nullptr ? system->onScreen() : nullptr;
        video_->Hear(onScreen != nullptr && onScreen->isPlaying() ? onScreen->source() : nullptr);
        audio_.SetLoudness(input_->loudness());

        DrawInput in;
        in.input = input_.get();
        in.soundLatency = audio_.heardLag();
        in.lookAhead = 0.5 / refreshHz_;
        in.skipUnchanged = true;
        auto* screens = engine_.Service<adsdk::AdScreens>();
        const bool adUp = ads_.Sync(screens);
        input_->SetModal(adUp ? &ads_.menu() : nullptr, [this](const std::string& id) { ads_.Press(id); });
        in.ads = &ads_;
        input_->Refresh();
        FollowTextInput();
        Fit();
        DrawStats stats = drawing_->Draw(engine_, view_, in);
        if (stats.drawn) {
            SDL_RenderPresent(renderer_.get());
            metrics_.Frame(engine_.time(), stats.clip, stats.frame, stats.decodeMs, stats.drawMs);
        }
        if (!vsync_ || !stats.drawn) {
            // Without a present to wait on, the loop keeps the display's pace itself; after a
            // stall it starts a fresh grid rather than rushing to catch up.
            nextWake += frameBudget;
            const auto now = SteadyClock::now();
            if (nextWake < now) nextWake = now;
            std::this_thread::sleep_until(nextWake);
        } else {
            nextWake = SteadyClock::now();
        }
    }
    audio_.Close();
    std::string error;
    if (!metrics_.Check(error)) {
        err << "tapeplay: " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

const char* const kNoDisplayMessage =
    "tapeplay: no display to open a window on; play headless with: "
    "tapeplay --headless --script FILE\n";

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

int PlayInWindow(Engine& engine, const WindowOptions& options, std::ostream& err) {
    WindowPlayer player(engine, options);
    return player.Run(err);
}

}  // namespace tp::desktop
