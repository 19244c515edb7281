#include "platform/desktop/DesktopPlayer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/desktop/AudioOut.h"
#include "platform/desktop/CanvasRenderer.h"
#include "platform/desktop/Gamepads.h"
#include "platform/desktop/RefreshClock.h"
#include "platform/desktop/SdlKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerProfile.h"
#include "platform/frontend/FrontEndSession.h"
#include "platform/frontend/Metrics.h"
#include "platform/video/FfmpegBackend.h"
#include "platform/video/VideoPlayer.h"

namespace tp::desktop {
namespace {

using SteadyClock = std::chrono::steady_clock;
using frontend::FocusEvent;
using frontend::PointerPhase;
using frontend::TextEvent;

double Seconds(SteadyClock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

double Now() {
    return Seconds(SteadyClock::now());
}

void SleepUntil(double seconds) {
    std::this_thread::sleep_until(SteadyClock::time_point(
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(seconds))));
}

// Without a session bus, libdbus would start one for SDL's screensaver request as the window
// opens, forking a launcher; nothing would hear the request on a bus of its own. The address
// is left alone wherever a bus can be found, as libdbus finds it.
void LaunchNoSessionBus() {
#ifndef _WIN32
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime != nullptr && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
}

// The window's target: the canvas, presented on the display's refresh the frame was made for
// where the present does not wait for one itself. A frame ready before its refresh is shown at
// it; a late one when it was presented.
class PacedCanvas : public frontend::FrameTarget {
public:
    explicit PacedCanvas(CanvasRenderer& canvas) : canvas_(canvas) {}
    // The refresh the next frame is for; negative where the present waits for the display.
    void PresentAt(double refresh) { refresh_ = refresh; }
    // When the last frame presented was ready to be.
    double readyAt() const { return ready_; }

    frontend::TextMeasure& measure() override { return canvas_.measure(); }
    bool ReadyPicture(const frontend::ClipOnScreen& clip, frontend::PictureShown& shape,
                      int& frame) override {
        return canvas_.ReadyPicture(clip, shape, frame);
    }
    void ForgetPicture() override { canvas_.ForgetPicture(); }
    bool pictureChanged() const override { return canvas_.pictureChanged(); }
    void Render(const frontend::DrawList& list) override { canvas_.Render(list); }
    void Present() override {
        ready_ = Now();
        if (refresh_ >= 0 && ready_ < refresh_) SleepUntil(refresh_);
        canvas_.Present();
        shown_ = refresh_ >= 0 ? std::max(refresh_, ready_) : Now();
    }
    double shownAt() const override { return shown_; }

private:
    CanvasRenderer& canvas_;
    double refresh_ = -1;
    double ready_ = 0;
    double shown_ = -1;
};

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
    WindowPlayer(Engine& engine, const WindowOptions& options)
        : engine_(engine), options_(options) {}
    int Run(std::ostream& err);

private:
    bool OpenWindow(std::ostream& err);
    void Handle(const SDL_Event& e);
    frontend::Viewport WindowViewport() const;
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
    SDL_Rect windowed_{};  // where the window was before it went fullscreen
    std::unique_ptr<CanvasRenderer> drawing_;
    std::unique_ptr<PacedCanvas> paced_;
    frontend::Metrics metrics_;
    std::unique_ptr<frontend::FrontEndSession> session_;  // gone before the drawing
    AudioOut audio_;
    bool quit_ = false;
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
    if (!renderer_)
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) {
        err << "tapeplay: cannot draw in the window: " << SDL_GetError() << "\n";
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_.get(), &info);
    // The software renderer copies to the window at once: its vsync flag waits for nothing.
    vsync_ =
        (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && SDL_strcmp(info.name, "software") != 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_.get()), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshHz_ = mode.refresh_rate;
    return true;
}

// The drawable in pixels and the window in the units its events use.
frontend::Viewport WindowPlayer::WindowViewport() const {
    frontend::Viewport vp;
    SDL_GetRendererOutputSize(renderer_.get(), &vp.pixelWidth, &vp.pixelHeight);
    SDL_GetWindowSize(window_.get(), &vp.windowWidth, &vp.windowHeight);
    return vp;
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
    session_->Fit(WindowViewport());
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetFullscreen(!full);
}

void WindowPlayer::FollowTextInput() {
    if (auto field = session_->EditingField()) {
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
        // Tell an input method where the field is, in window units.
        SDL_Rect r{static_cast<int>(field->rect.x), static_cast<int>(field->rect.y),
                   static_cast<int>(field->rect.w), static_cast<int>(field->rect.h)};
        SDL_SetTextInputRect(&r);
    } else if (SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

void WindowPlayer::Handle(const SDL_Event& e) {
    frontend::FrontEndSession& session = *session_;
    // A mouse event's point, in window units.
    auto mouse = [&](PointerPhase phase, Sint32 x, Sint32 y) {
        session.Receive(session.PointerAt(phase, static_cast<float>(x), static_cast<float>(y)));
    };
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                session.Receive(FocusEvent{false});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) session.Receive(FocusEvent{true});
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) session.Fit(WindowViewport());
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
            session.Receive(session.PointerAtFraction(e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                                      : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                               : PointerPhase::Move,
                                                      e.tfinger.x, e.tfinger.y));
            break;
        case SDL_KEYDOWN:
            if (auto key = TranslateKey(e.key)) session.Receive(*key);
            break;
        case SDL_TEXTINPUT:
            session.Receive(TextEvent{e.text.text, false});
            break;
        case SDL_TEXTEDITING:
            session.Receive(TextEvent{e.edit.text, true});
            break;
        default:
            if (auto key = gamepads_.Translate(e)) session.Receive(*key);
            break;
    }
}

int WindowPlayer::Run(std::ostream& err) {
    LaunchNoSessionBus();
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The software renderer draws straight into the window's own surface.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    // The first frame opens the first scene, and its clips with their first pictures, before
    // the window: decoding them and opening the window then take no longer than the slower.
    auto* timeline = engine_.Service<video::VideoSystem>();
    auto decoded =
        video::InstallDecodedVideo(engine_, timeline != nullptr ? timeline->clipRoot() : ".",
                                   video::FfmpegBackend::Timing::RealTime);
    session_ = std::make_unique<frontend::FrontEndSession>(engine_);
    if (!options_.metricsFile.empty()) {
        std::string error;
        if (!metrics_.Open(options_.metricsFile, error)) {
            err << "tapeplay: " << error << "\n";
            return 1;
        }
        session_->SetLog(&metrics_);
    }
    session_->input().clipboard = [] {
        char* text = SDL_GetClipboardText();
        std::string pasted = text != nullptr ? text : "";
        SDL_free(text);
        return pasted;
    };
    // The window opens as the player left it.
    if (const auto* profile = engine_.Service<PlayerProfile>();
        profile != nullptr && profile->fullscreen())
        options_.fullscreen = true;
    engine_.Boot();
    session_->Advance(Seconds(SteadyClock::now()));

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
    session_->Fit(WindowViewport());
    drawing_ = std::make_unique<CanvasRenderer>(renderer_.get(), options_.fontFile,
                                                engine_.contentRoot().string());
    paced_ = std::make_unique<PacedCanvas>(*drawing_);
    session_->SetTarget(*paced_);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdl_.audio = true;
        std::string error;
        if (!audio_.Open(decoded->sound(), decoded->soundFormat(), error)) Log::Warning(error);
    } else {
        Log::Warning(std::string("no sound: ") + SDL_GetError());
    }

    bool first = true;
    // Without vsync each frame is made just ahead of the refresh it shows at and presented on
    // it; with vsync the present waits for the display and the next frame begins at once. The
    // first frame shows as soon as it is ready, and the refreshes count from it.
    std::optional<RefreshClock> refreshes;
    double refresh = -1;
    while (!quit_) {
        if (!vsync_ && refreshes) {
            refresh = refreshes->NextRefresh(Now(), refresh);
            SleepUntil(refreshes->BeginFor(refresh));
        }
        const double begun = Now();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        if (session_->input().TakeFullscreenToggle()) ToggleFullscreen();
        if (quit_ || session_->quitRequested()) break;

        // The game's time is when the frame shows; the time the window took to open does not
        // count.
        const double showAt = vsync_ || !refreshes ? begun : refresh;
        if (first)
            session_->SkipTo(showAt);
        else
            session_->Advance(showAt);
        first = false;

        frontend::FrameRequest request;
        request.viewport = WindowViewport();
        // The sound heard by then is that much further on.
        request.soundLag = audio_.heardLag() - (showAt - begun);
        request.lookAhead = 0.5 / refreshHz_;
        request.skipUnchanged = true;
        paced_->PresentAt(vsync_ || !refreshes ? -1 : refresh);
        const frontend::FrameStats& stats = session_->DrawFrame(request);
        FollowTextInput();
        if (!vsync_) {
            if (!refreshes && stats.drawn) {
                // The game's time counts from when the first frame showed.
                refresh = paced_->shownAt();
                refreshes.emplace(refreshHz_, refresh);
                session_->SkipTo(refresh);
            } else if (refreshes && stats.drawn) {
                refreshes->Made(paced_->readyAt() - begun);
            } else if (!refreshes) {
                SleepUntil(begun + 1.0 / refreshHz_);
            }
        } else if (!stats.drawn) {
            // Nothing presented, so nothing waited for the display.
            SleepUntil(begun + 1.0 / refreshHz_);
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
