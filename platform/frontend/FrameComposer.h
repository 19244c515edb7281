#pragma once
// A frame of the game as a draw list: the clip's picture (or the canvas's own dark background
// where the picture leaves it bare), the widgets in scene order, then the overlays, each over
// the one before: the ad networks' screens, the pause screen, the volume badge, and the
// buttons of the screen that takes the input (an ad's close button), and over them all the
// notice that holds the game for a phone held upright. Every backend draws the
// same list, so the game looks the same on each.

#include <string>

#include "platform/engine/Engine.h"
#include "platform/frontend/AdOverlay.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/DrawList.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/frontend/SubtitlePainter.h"
#include "platform/frontend/TextLayout.h"
#include "platform/frontend/TextMeasure.h"

namespace tp::frontend {

// The clip's picture as the backend has it ready for this frame.
struct PictureShown {
    std::string clip;  // the clip's object name
    int width = 0;     // the picture's shape, in any unit
    int height = 0;
};

struct FrameInput {
    const PlayerInput* input = nullptr;     // hover, press, focus and editing; none headless
    const AdOverlay* ads = nullptr;         // the ad screens' buttons, when the networks exist
    const PictureShown* picture = nullptr;  // none while no picture is ready
    bool turnPhone = false;                 // the shell holds the game for a phone held upright
};

class FrameComposer {
public:
    explicit FrameComposer(TextMeasure& measure) : measure_(measure), layouts_(measure) {}

    // Replaces `out` with the frame. `output` is the whole drawable in pixels.
    void Compose(Engine& engine, const CanvasView& view, const PixelRect& output,
                 const FrameInput& in, DrawList& out);

    const CueCache& cues() const { return cues_; }
    const TextLayouts& layouts() const { return layouts_; }

private:
    TextMeasure& measure_;
    TextLayouts layouts_;
    CueCache cues_;
};

}  // namespace tp::frontend
