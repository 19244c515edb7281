#include "platform/frontend/FrameComposer.h"

#include "platform/engine/PlayerProfile.h"
#include "platform/frontend/AdScreenPainter.h"
#include "platform/frontend/OverlayPainter.h"
#include "platform/frontend/Painter.h"
#include "platform/frontend/PictureFit.h"
#include "platform/frontend/SubtitlePainter.h"
#include "platform/frontend/WidgetPainter.h"

namespace tp::frontend {
namespace {

constexpr Color kCanvasBack{0.02f, 0.02f, 0.03f, 1};

}  // namespace

void FrameComposer::Compose(Engine& engine, const CanvasView& view, const PixelRect& output,
                            const FrameInput& in, DrawList& out) {
    out.Clear();
    Painter paint(view, measure_, out, &layouts_);
    out.output = output;
    out.canvas = paint.Pixels({0, 0, ui::kCanvasWidth, ui::kCanvasHeight});
    const double now = engine.unscaledTime();

    // A picture that fills the canvas needs nothing under it.
    PixelRect picture;
    if (in.picture != nullptr)
        picture = FitPicture(out.canvas, in.picture->width, in.picture->height);
    if (!Covers(picture, out.canvas))
        paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, kCanvasBack);
    if (in.picture != nullptr && picture.w > 0) paint.Video(picture, in.picture->clip);

    // Widgets and overlays clip to the canvas, so nothing spills into the bars.
    paint.PushClip(out.canvas);
    for (const auto& root : engine.persistentRoots()) PaintWidgets(*root, paint, in.input, now);
    for (const auto& root : engine.sceneRoots()) PaintWidgets(*root, paint, in.input, now);

    // Subtitles sit over the picture and the widgets, under every overlay. Headless renders,
    // with no player input, show them as the player's profile has them.
    const auto* profile = engine.Service<PlayerProfile>();
    const bool subtitles =
        in.input != nullptr ? in.input->subtitles() : profile == nullptr || profile->subtitles();
    if (subtitles) PaintSubtitles(engine, paint, cues_);

    // The overlays, each over the ones before.
    PaintAdScreens(engine, paint);
    const bool keyboardFocus = in.input == nullptr || in.input->focusVisible();
    const bool touch = in.input != nullptr && in.input->touchInUse();
    if (in.input != nullptr) {
        if (in.input->pauseOpen()) PaintPause(in.input->pauseMenu(), paint, keyboardFocus, touch);
        PaintVolume(*in.input, paint, now);
    }
    if (in.ads != nullptr) PaintMenuButtons(in.ads->menu(), paint, keyboardFocus, touch);
    if (in.turnPhone) PaintTurnPhone(paint);
    paint.PopClip();
    layouts_.EndFrame();
}

}  // namespace tp::frontend
