/*
 * Draws an engine's frames into a memory surface through the shared front-end session. Attach has
 * to succeed before Key or Screenshot, as both use the session it creates. It builds the surface,
 * renderer, drawing and session in that order, then registers a frame hook that calls DrawFrame.
 * Key feeds input to that same session, and Screenshot saves the pixels the last DrawFrame left on
 * the surface. Parts holds everything made on the way, so its destructor also clears up after an
 * Attach that stopped halfway.
 */
#include "platform/desktop/OffscreenRender.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/desktop/CanvasRenderer.h"
#include "platform/frontend/FrontEndSession.h"
#include "platform/frontend/Metrics.h"
#include "platform/video/FfmpegBackend.h"
#include "platform/video/VideoPlayer.h"

namespace tp::desktop {

struct OffscreenRender::Parts {
    Engine* engine = nullptr;
    bool ttf = false;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<CanvasRenderer> drawing;
    frontend::Metrics metrics;
    std::unique_ptr<frontend::FrontEndSession> session;
    int hook = 0;

    // Teardown runs against the order of Attach: the hook goes first so that no frame reaches a
    // dying session, then the session before the drawing it targets, and the drawing before its
    // renderer and surface. If the hook was added, the engine must still be alive here.
    ~Parts() {
        if (engine != nullptr && hook != 0) engine->RemoveFrameHook(hook);
        session.reset();
        drawing.reset();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        if (ttf) TTF_Quit();
    }
};

OffscreenRender::OffscreenRender() : parts_(std::make_unique<Parts>()) {}
OffscreenRender::~OffscreenRender() = default;

bool OffscreenRender::Attach(Engine& engine, const std::string& fontFile,
                             const std::string& metricsFile, std::string& error) {
    Parts& p = *parts_;
    if (TTF_Init() != 0) {
        error = std::string("cannot draw text: ") + TTF_GetError();
        return false;
    }
    // Set at once, so the destructor pairs TTF_Quit with this TTF_Init even when a later step
    // fails.
    p.ttf = true;
    const int w = static_cast<int>(ui::kCanvasWidth), h = static_cast<int>(ui::kCanvasHeight);
    p.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (p.surface != nullptr) p.renderer = SDL_CreateSoftwareRenderer(p.surface);
    if (p.renderer == nullptr) {
        error = std::string("cannot make the off-screen surface: ") + SDL_GetError();
        return false;
    }
    p.drawing = std::make_unique<CanvasRenderer>(p.renderer, fontFile,
                                                 engine.contentRoot().string(), p.surface);
    // The runner's virtual clock drives the frames; clips decode exactly at its time and nobody
    // hears them.
    frontend::SessionOptions options;
    options.clipsFollowGame = false;
    options.inputFromStart = false;
    p.session = std::make_unique<frontend::FrontEndSession>(engine, options);
    p.session->SetTarget(*p.drawing);
    if (!metricsFile.empty()) {
        if (!p.metrics.Open(metricsFile, error)) return false;
        p.session->SetLog(&p.metrics);
    }
    // With no video service on the engine, the clip root falls back to the current directory.
    auto* timeline = engine.Service<video::VideoSystem>();
    video::InstallDecodedVideo(engine, timeline != nullptr ? timeline->clipRoot() : ".",
                               video::FfmpegBackend::Timing::Exact);
    // Set after the last step that can fail, so an Attach that returns false leaves no hook
    // behind.
    p.engine = &engine;
    p.hook = engine.AddFrameHook([this] { DrawFrame(); });
    return true;
}

void OffscreenRender::DrawFrame() {
    const int w = static_cast<int>(ui::kCanvasWidth), h = static_cast<int>(ui::kCanvasHeight);
    frontend::FrameRequest request;
    request.viewport = {w, h, w, h};
    parts_->session->DrawFrame(request);
}

bool OffscreenRender::Key(const std::string& name, std::string& error) {
    using frontend::KeyCode;
    static const std::pair<const char*, KeyCode> kNames[] = {
        {"Escape", KeyCode::Escape}, {"Enter", KeyCode::Enter}, {"Space", KeyCode::Space},
        {"Tab", KeyCode::Tab},       {"Up", KeyCode::Up},       {"Down", KeyCode::Down},
        {"Left", KeyCode::Left},     {"Right", KeyCode::Right}, {"C", KeyCode::C},
        {"M", KeyCode::M},
    };
    // Names match exactly, case included: "Enter" presses the key, "enter" is reported as unknown.
    for (const auto& [keyName, code] : kNames) {
        if (name != keyName) continue;
        frontend::FrontEndSession& session = *parts_->session;
        session.input().Refresh();
        frontend::KeyEvent key;
        key.code = code;
        session.Receive(key);
        return true;
    }
    error = "unknown key '" + name +
            "' (expected Escape, Enter, Space, Tab, Up, Down, Left, Right, C or M)";
    return false;
}

bool OffscreenRender::Screenshot(const std::string& file, std::string& error) {
    Parts& p = *parts_;
    // If nothing has been drawn yet, one frame is drawn now so the surface holds a picture to
    // save.
    if (p.session->framesDrawn() == 0) DrawFrame();
    // The file is closed here, so a write that fails on close (a full disk) is seen too.
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = file + ": cannot write the screenshot: " + std::strerror(errno);
        return false;
    }
    // SDL_FALSE keeps the FILE open when IMG_SavePNG_RW closes the stream (its last argument, 1),
    // so it can still be flushed, checked and closed below.
    SDL_RWops* stream = SDL_RWFromFP(out, SDL_FALSE);
    bool saved = stream != nullptr && IMG_SavePNG_RW(p.surface, stream, 1) == 0;
    const std::string reason = saved ? "" : IMG_GetError();
    // The earlier result is tested last, so a failed save is still flushed here and still closed
    // below.
    saved = std::fflush(out) == 0 && !std::ferror(out) && saved;
    const int savedErrno = errno;
    saved = std::fclose(out) == 0 && saved;
    if (!saved) {
        error = file + ": cannot write the screenshot: " +
                (reason.empty() ? std::strerror(savedErrno) : reason);
        return false;
    }
    return true;
}

bool OffscreenRender::CheckMetrics(std::string& error) {
    return parts_->metrics.Check(error);
}

}  // namespace tp::desktop
