#pragma once
// Which clip is on screen and the time of its picture: the clip that started last, while its
// object is active; a playing clip's picture follows its heard sound through the picture
// clock, an ended clip shows its last picture, one not started yet its first.

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/frontend/PictureClock.h"
#include "platform/video/VideoPlayer.h"

namespace tp::frontend {

struct ClipOnScreen {
    video::VideoPlayer* player = nullptr;
    video::ClipSource* source = nullptr;
    double time = 0;  // seconds into the clip
};

// The clip on screen: the clip that started last, while its object is active and its clip is
// open; null when there is none.
video::VideoPlayer* ShownClip(const Engine& engine);

// `soundLatency` is the time between reading sound and hearing it; `lookAhead` how long before
// it is on screen the picture is picked. Nothing when no clip is on screen.
std::optional<ClipOnScreen> FindClipOnScreen(Engine& engine, PictureClock& clock,
                                             double soundLatency, double lookAhead);

}  // namespace tp::frontend
