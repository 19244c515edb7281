#include "platform/ad_sdk/AdOnScreen.h"

#include <algorithm>

namespace tp::adsdk {

bool AdOnScreen::Open(AdScreen screen, double length) {
    screen.secondsLeft = length;
    screen.closableIn = length / 2;
    screen.closable = false;
    std::string network = screen.network;
    if (!screens_.Open(std::move(screen))) return false;
    const double now = clock_.now();
    network_ = std::move(network);
    deadline_ = Deadline{now + length, now + length / 2};
    return true;
}

bool AdOnScreen::Run() {
    if (!deadline_) return false;
    const double now = clock_.now();
    if (AdScreen* screen = screens_.Current(network_)) {
        screen->secondsLeft = std::max(0.0, deadline_->closesAt - now);
        screen->closableIn = std::max(0.0, deadline_->closableAt - now);
        screen->closable = screen->closableIn == 0;
    }
    if (now + 1e-9 < deadline_->closesAt && !screens_.closeRequested()) return false;
    deadline_.reset();
    screens_.Dismiss();
    return true;
}

AdLook HouseAdLook(AdKind kind) {
    if (kind == AdKind::Rewarded) return {"Rewarded video", {0.55f, 0.36f, 0.96f, 1}};
    return {"Sponsored", {0.13f, 0.55f, 0.92f, 1}};
}

const char* ShowFailureMessage(int code) {
    return code == kScreenBusy ? "another ad is on screen" : "the ad could not be shown";
}

}  // namespace tp::adsdk
