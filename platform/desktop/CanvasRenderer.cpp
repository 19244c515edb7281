#include "platform/desktop/CanvasRenderer.h"

#include <algorithm>
#include <chrono>

#include "platform/desktop/DrawListRenderer.h"
#include "platform/frontend/ClipOnScreen.h"

namespace tp::desktop {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

CanvasRenderer::CanvasRenderer(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer),
      text_(renderer, std::move(fontPath)),
      shapes_(renderer),
      video_(renderer),
      images_(renderer),
      composer_(text_) {}

DrawStats CanvasRenderer::Draw(Engine& engine, const frontend::CanvasView& view,
                               const DrawInput& in) {
    DrawStats stats;
    auto start = Clock::now();
    const bool video = PickVideo(engine, in, stats);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    frontend::PictureShown picture{stats.clip, video_.width(), video_.height()};
    frontend::FrameInput frame{in.input, in.ads, video ? &picture : nullptr};
    composer_.Compose(engine, view, {0, 0, outW, outH}, frame, frame_);

    // The same list over the same picture comes out the same.
    if (in.skipUnchanged && haveLast_ && frame_ == last_ && video_.identity() == lastPicture_) {
        stats.drawn = false;
        stats.drawMs = std::max(0.0, MsSince(start) - stats.decodeMs);
        return stats;
    }
    DrawTargets targets{renderer_, text_, shapes_, video_, images_, engine.contentRoot().string()};
    RenderDrawList(frame_, targets);
    std::swap(frame_, last_);
    lastPicture_ = video_.identity();
    haveLast_ = true;
    stats.drawMs = std::max(0.0, MsSince(start) - stats.decodeMs);
    return stats;
}

bool CanvasRenderer::PickVideo(Engine& engine, const DrawInput& in, DrawStats& stats) {
    auto on = frontend::FindClipOnScreen(engine, clock_, in.soundLatency, in.lookAhead);
    if (!on) {
        video_.Forget();
        return false;
    }
    auto start = Clock::now();
    const video::Picture* picture = on->source->PictureAt(on->time);
    const bool shown = picture != nullptr && video_.Show(on->source, *picture);
    stats.decodeMs = MsSince(start);
    if (!shown) {
        video_.Forget();
        return false;
    }
    stats.clip = on->player->gameObject()->name();
    stats.frame = picture->number;
    return true;
}

}  // namespace tp::desktop
