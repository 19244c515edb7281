#pragma once
// What the ad networks put on screen, for a front end to draw: the full-screen ad (at most one
// at a time, from any network) and the primary network's diagnostics screen. The network that
// shows an ad describes it whole (its name as shown, the unit, its look and its countdown), so a
// front end paints what the description says and knows no network by name. An engine service;
// a front end reads it every frame and never changes it except through the two close buttons.
//
//   const tp::adsdk::AdScreens* s = engine.Service<tp::adsdk::AdScreens>();
//   if (const AdScreen* ad = s->ad()) {
//       // draw a full-screen ad: ad->look.heading over ad->look.accent, ad->name, ad->unit,
//       // a test badge for ad->testAd, a countdown of ad->secondsLeft, and a close button once
//       // ad->closable (until then, ad->closableIn); a press on it calls s->Close(), and the ad
//       // closes in the next frame.
//   }
//   if (const DiagnosticsScreen* d = s->diagnostics()) {
//       // draw a list: d->initialized, d->keySet, d->keyLength, then one row per unit
//       // (unit, kind, state, lastError); a press on its close button calls s->CloseDiagnostics().
//   }
//
// While an ad is on screen the game is paused (the engine's pause reason "ad"); the networks
// keep their own time and close the ad after its length, or at the close button, which
// appears once half of the ad's length has passed (AdOnScreen runs that for them). The
// diagnostics screen does not pause the game.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Engine.h"

namespace tp::adsdk {

enum class AdKind { Interstitial, Rewarded };
const char* AdKindName(AdKind kind);  // "interstitial" or "rewarded"

// How an ad looks beyond what every ad screen shares: the banner over its card.
struct AdLook {
    std::string heading;  // the banner's text
    Color accent;         // the banner and the stripe along the screen's top
};

struct AdScreen {
    std::string network;  // the id of the network that shows it, "primary" say
    std::string name;     // the network as the screen names it
    std::string unit;     // the unit id, or the placement name
    AdKind kind = AdKind::Interstitial;
    bool testAd = false;  // served without a key
    AdLook look;
    // The countdown, in the network's unscaled seconds.
    double secondsLeft = 0;  // until the ad closes by itself
    double closableIn = 0;   // until the close button appears; 0 once it has
    bool closable = false;
};

struct UnitStatus {
    std::string unit;
    AdKind kind = AdKind::Interstitial;
    std::string state;  // "idle", "loading", "ready" or "showing"
    int lastError = 0;  // the last load or show error code, 0 for none
};

struct DiagnosticsScreen {
    bool initialized = false;
    bool keySet = false;
    size_t keyLength = 0;           // never the key itself
    std::vector<UnitStatus> units;  // by kind, then unit id
};

class AdScreens {
public:
    explicit AdScreens(Engine& engine) : engine_(engine) {}
    AdScreens(const AdScreens&) = delete;
    AdScreens& operator=(const AdScreens&) = delete;

    // --- for front ends -------------------------------------------------------------------
    const AdScreen* ad() const { return ad_ ? &*ad_ : nullptr; }
    const DiagnosticsScreen* diagnostics() const { return diagnostics_ ? &*diagnostics_ : nullptr; }
    // The ad's close button: true when the ad can be closed now.
    bool Close();
    void CloseDiagnostics() { diagnostics_.reset(); }

    // --- for the networks -----------------------------------------------------------------
    // Puts an ad on screen and pauses the game; false when another ad covers the screen.
    bool Open(AdScreen screen);
    // The ad on screen when it is this network's, to update its countdown.
    AdScreen* Current(std::string_view network);
    // True once the close button was pressed for the ad on screen.
    bool closeRequested() const { return closeRequested_; }
    // Takes the ad off the screen and lifts the pause.
    void Dismiss();
    void ShowDiagnostics(DiagnosticsScreen screen) { diagnostics_ = std::move(screen); }

private:
    Engine& engine_;
    std::optional<AdScreen> ad_;
    std::optional<DiagnosticsScreen> diagnostics_;
    bool closeRequested_ = false;
};

}  // namespace tp::adsdk
