#include "platform/ad_sdk/AdScreens.h"

namespace tp::adsdk {

namespace {
constexpr const char* kPauseReason = "ad";
}

const char* AdKindName(AdKind kind) {
    return kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

bool AdScreens::Close() {
    if (!ad_ || !ad_->closable) return false;
    closeRequested_ = true;
    return true;
}

bool AdScreens::Open(AdScreen screen) {
    if (ad_) return false;
    ad_ = std::move(screen);
    closeRequested_ = false;
    engine_.SetPause(kPauseReason, true);
    return true;
}

AdScreen* AdScreens::Current(std::string_view network) {
    return ad_ && ad_->network == network ? &*ad_ : nullptr;
}

void AdScreens::Dismiss() {
    ad_.reset();
    closeRequested_ = false;
    engine_.SetPause(kPauseReason, false);
}

}  // namespace tp::adsdk
