/*
 * Paints the screen the ad networks have up, as fills and labels placed in canvas units through
 * the Painter. PaintAdScreens picks at most one screen per call, so a full-screen ad and the
 * debugger table are not drawn together. The ad's countdown pill is drawn only while the ad may
 * not be closed yet.
 */
#include "platform/frontend/AdScreenPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ad_sdk/AdScreens.h"
#include "platform/frontend/AdOverlay.h"

namespace tp::frontend {
namespace {

constexpr Color kMuted{0.72f, 0.74f, 0.80f, 1};

void PaintAd(const adsdk::AdScreen& ad, Painter& paint) {
    const Color accent = ad.look.accent;
    paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0.05f, 0.06f, 0.09f, 1});
    paint.Fill({0, 0, ui::kCanvasWidth, 8}, accent);
    paint.FillRound({240, 150, 800, 420}, 24, {0.12f, 0.13f, 0.18f, 1});
    paint.FillRound({240, 150, 800, 120}, 24, accent);
    // Squares off the header's lower corners: the header ends at 150 + 120 = 270, and this band
    // covers 230 to 270, more than the 24 unit corner radius.
    paint.Fill({240, 230, 800, 40}, accent);
    paint.Label(ad.look.heading, {240, 150, 800, 120}, 56, kWhite, Align::Center, false);
    paint.Label(ad.name, {280, 300, 720, 60}, 36, kWhite, Align::Center, false);
    paint.Label("Unit  " + ad.unit, {280, 370, 720, 50}, 28, kMuted, Align::Center, false);
    if (ad.testAd) {
        paint.FillRound({560, 440, 160, 44}, 22, {0.96f, 0.62f, 0.10f, 1});
        paint.Label("Test ad", {560, 440, 160, 44}, 24, {0.1f, 0.08f, 0.02f, 1}, Align::Center,
                    false);
    }
    // Rounds up, so 4.2 seconds left reads "5 s" and a positive time does not show as 0.
    paint.Label("Ends in " + std::to_string(static_cast<int>(std::ceil(ad.secondsLeft))) + " s",
                {280, 500, 720, 50}, 24, kMuted, Align::Center, false);
    if (!ad.closable) {
        // The countdown sits exactly where the close button will appear, so the one gives way to
        // the other in place.
        const ui::RectF pill = kAdCloseRect;
        paint.FillRound(pill, 30, {0, 0, 0, 0.55f});
        // At least 1 is shown: the wait can reach zero while the ad is still not closable, and
        // "Close in 0" would then appear.
        paint.Label(
            "Close in " + std::to_string(std::max(1, static_cast<int>(std::ceil(ad.closableIn)))),
            pill, 26, kWhite, Align::Center, false);
    }
}

void PaintDiagnostics(const adsdk::DiagnosticsScreen& d, Painter& paint) {
    paint.Fill({0, 0, ui::kCanvasWidth, ui::kCanvasHeight}, {0.04f, 0.05f, 0.07f, 0.96f});
    paint.Label("Mediation debugger", {80, 40, 1120, 70}, 48, kWhite, Align::Left, false);
    const std::string sdk =
        std::string("SDK ") + (d.initialized ? "initialised" : "not initialised");
    // Shows the key's length, not the key itself.
    const std::string key = d.keySet ? "key set (" + std::to_string(d.keyLength) + " characters)"
                                     : "key not set: test ads only";
    paint.Label(sdk + "   \u00b7   " + key, {80, 110, 1120, 40}, 26, kMuted, Align::Left, false);
    float y = 170;
    const float cols[4] = {80, 640, 840, 1040};
    const char* heads[4] = {"Unit", "Kind", "State", "Last error"};
    for (int i = 0; i < 4; ++i)
        paint.Label(heads[i], {cols[i], y, 300, 40}, 24, kMuted, Align::Left, false);
    y += 46;
    for (const auto& u : d.units) {
        // Rows start at 216 and step by 50, so the eighth, at 566, is the last drawn. It ends at
        // 610, clear of the close button at 628; further units are left out.
        if (y > 580) break;
        paint.Fill({70, y, 1140, 44}, {1, 1, 1, 0.05f});
        const Color stateInk = u.state == "ready"     ? Color{0.45f, 0.85f, 0.45f, 1}
                               : u.state == "showing" ? Color{0.40f, 0.70f, 1.0f, 1}
                                                      : kWhite;
        paint.Label(u.unit, {cols[0], y, 550, 44}, 24, kWhite, Align::Left, false);
        paint.Label(adsdk::AdKindName(u.kind), {cols[1], y, 190, 44}, 24, kWhite, Align::Left,
                    false);
        paint.Label(u.state, {cols[2], y, 190, 44}, 24, stateInk, Align::Left, false);
        // An error code of 0 stands for no error and is shown muted.
        paint.Label(u.lastError == 0 ? "none" : std::to_string(u.lastError), {cols[3], y, 170, 44},
                    24, u.lastError == 0 ? kMuted : Color{1, 0.5f, 0.45f, 1}, Align::Left, false);
        y += 50;
    }
}

}  // namespace

void PaintAdScreens(Engine& engine, Painter& paint) {
    const auto* screens = engine.Service<adsdk::AdScreens>();
    if (screens == nullptr) return;
    // The ad covers the diagnostics screen when both are up.
    if (const adsdk::AdScreen* ad = screens->ad()) return PaintAd(*ad, paint);
    if (const adsdk::DiagnosticsScreen* d = screens->diagnostics()) PaintDiagnostics(*d, paint);
}

}  // namespace tp::frontend
