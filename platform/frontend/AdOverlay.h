#pragma once
// The ad networks' screens as the front end's input sees them: the close button of a
// full-screen ad (once it may be closed) and of the diagnostics screen.

#include <string>

#include "platform/frontend/OverlayMenu.h"

namespace tp::adsdk {
class AdScreens;
}

namespace tp::frontend {

class AdOverlay {
public:
    // Follows what the networks show; true while a screen is up (it takes every input then).
    bool Sync(adsdk::AdScreens* screens);
    OverlayMenu& menu() { return menu_; }
    const OverlayMenu& menu() const { return menu_; }
    // A press on one of the close buttons.
    void Press(const std::string& id);

private:
    adsdk::AdScreens* screens_ = nullptr;
    OverlayMenu menu_;
};

// Where the close buttons sit on the canvas.
inline constexpr ui::RectF kAdCloseRect{1068, 28, 184, 60};
inline constexpr ui::RectF kDiagnosticsCloseRect{540, 628, 200, 60};

}  // namespace tp::frontend
