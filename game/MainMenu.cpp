/*
 * Turns a tap on an episode button into a scene load, after a coroutine has polled whether the
 * scene's clips can play. A playable episode goes to ShowInterstitialAndLoad; otherwise a dialog
 * names the episode and nothing loads. Alongside this, the menu offers its episodes to the video
 * backend from Start until it is disabled, withdrawing the offer while the dialog is up.
 */
#include "game/MainMenu.h"

#include <array>
#include <string>
#include <vector>

#include "game/AdBreak.h"
#include "platform/engine/Engine.h"
#include "platform/video/SceneClips.h"
#include "platform/video/VideoPlayer.h"

namespace {

using tp::video::ClipReach;

struct Episode {
    const char* name;
    int scene;
};

// Indexed by menu place, counted from 0: LoadEpisode2 passes 1 and gets scene 3.
constexpr std::array<Episode, 3> kEpisodes{{
    {"Episode 1", 2},
    {"Episode 2", 3},
    {"Episode 3", 4},
}};

}  // namespace

void MainMenu::LoadEpisode1() {
    OpenEpisode(0);
}
void MainMenu::LoadEpisode2() {
    OpenEpisode(1);
}
void MainMenu::LoadEpisode3() {
    OpenEpisode(2);
}

void MainMenu::Start() {
    OfferForKeeping(true);
}

void MainMenu::OnDisable() {
    OfferForKeeping(false);
}

void MainMenu::OfferForKeeping(bool offered) {
    auto* video = engine().Service<tp::video::VideoSystem>();
    if (video == nullptr) return;
    std::vector<tp::video::KeepOffer> offers;
    // An empty list is what withdraws the offer, so the backend is called in both cases.
    if (offered) {
        for (const auto& episode : kEpisodes)
            offers.push_back({episode.name, tp::video::SceneClips(engine(), episode.scene)});
    }
    video->backend().OfferKeeping(offers);
}

void MainMenu::OpenEpisode(size_t episode) {
    // A tap during a running check is dropped, not queued.
    if (checking_) return;
    StartRoutine(OpenWhenPlayable(episode));
}

tp::Routine MainMenu::OpenWhenPlayable(size_t episode) {
    const int scene = kEpisodes[episode].scene;
    // Offline, an episode plays only when every clip it can show is on the phone: one that
    // would stop halfway for a clip it cannot fetch does not start.
    checking_ = true;
    ClipReach reach = tp::video::CanPlayScene(engine(), scene);
    while (reach == ClipReach::Checking) {
        // Suspends between checks so that the engine keeps running while the answer is pending.
        co_await tp::WaitSeconds{0};
        reach = tp::video::CanPlayScene(engine(), scene);
    }
    // Cleared before either outcome, so a refused episode can be tapped again.
    checking_ = false;
    if (reach == ClipReach::NeedsConnection) {
        SayNeedsConnection(episode);
        co_return;
    }
    ShowInterstitialAndLoad(*this, scene);
}

void MainMenu::SayNeedsConnection(size_t episode) {
    const auto& order = engine().buildOrder();
    const auto scene = static_cast<size_t>(kEpisodes[episode].scene);
    engine().Trace(tp::TraceEvent::Of(tp::TraceKind::NeedsConnection,
                                      scene < order.size() ? order[scene].name : "?"));
    if (auto* text = needsConnectionText.get()) {
        text->SetText(std::string(kEpisodes[episode].name) +
                      " needs a connection: its clips are not kept on this phone. Connect to "
                      "the internet to play it, or keep it for offline while connected.");
    }
    if (auto* dialog = needsConnection.get()) {
        // The dialog takes every tap while it is up, the front end's own controls' too.
        OfferForKeeping(false);
        dialog->SetActive(true);
    }
}

void MainMenu::CloseNeedsConnection() {
    // Only closing a dialog that is up renews the offer; a stray call changes nothing.
    if (auto* dialog = needsConnection.get(); dialog != nullptr && dialog->activeSelf()) {
        dialog->SetActive(false);
        OfferForKeeping(true);
    }
}
