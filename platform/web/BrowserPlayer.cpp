#include "platform/web/BrowserPlayer.h"

#include <algorithm>

#include "platform/web/Page.h"
#include "platform/web/WebClips.h"

namespace tp::web {
namespace {

constexpr const char* kHiddenReason = "page hidden";
// The longest step of game time one frame may take: a page's frames stop while it is hidden or
// busy, and the game must not leap over what it missed.
constexpr double kLongestStep = 0.1;

struct RealTime {
    double last = -1;
    double now = 0;  // seconds since the first frame, with long gaps shortened
    double Advance(double pageSeconds) {
        if (last >= 0) now += std::clamp(pageSeconds - last, 0.0, kLongestStep);
        last = pageSeconds;
        return now;
    }
};

}  // namespace

void PlayInBrowser(Engine& engine) {
    static RealTime clock;
    static bool clipsPaused = false;
    OnPageHidden([&engine](bool hidden) {
        engine.SetPause(kHiddenReason, hidden);
        engine.Trace(hidden ? "page hidden" : "page shown");
    });
    engine.Boot();
    RunOnAnimationFrames([&engine](double pageSeconds) {
        engine.RunFrame(clock.Advance(pageSeconds));
        if (engine.paused() != clipsPaused) {
            clipsPaused = engine.paused();
            WebClipBackend::SetPaused(clipsPaused);
        }
    });
}

}  // namespace tp::web
