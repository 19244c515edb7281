/*
 * Turns the ad or diagnostics screen now up into an overlay menu with at most one button, and a
 * press on that button into a close call. Press acts on the pointer the last Sync stored, so Sync
 * has to come first.
 */
#include "platform/frontend/AdOverlay.h"

#include "platform/ad_sdk/AdScreens.h"

namespace tp::frontend {

bool AdOverlay::Sync(adsdk::AdScreens* screens) {
    screens_ = screens;
    std::vector<OverlayMenu::Item> items;
    bool up = false;
    if (screens != nullptr) {
        // The ad covers the diagnostics screen when both are up.
        if (const adsdk::AdScreen* ad = screens->ad()) {
            up = true;
            if (ad->closable) items.push_back({"close-ad", "Close", kAdCloseRect, true});
        } else if (screens->diagnostics() != nullptr) {
            up = true;
            items.push_back({"close-diagnostics", "Close", kDiagnosticsCloseRect, true});
        }
    }
    const bool hadNone = menu_.items().empty();
    menu_.SetItems(std::move(items));
    // Focus moves only when the menu goes from empty to filled, so repeated calls leave it alone.
    if (hadNone && !menu_.items().empty() && menu_.focused() < 0) menu_.FocusFirst();
    return up;
}

void AdOverlay::Press(const std::string& id) {
    if (screens_ == nullptr) return;
    if (id == "close-ad") screens_->Close();
    if (id == "close-diagnostics") screens_->CloseDiagnostics();
}

}  // namespace tp::frontend
