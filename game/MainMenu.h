#pragma once
// The main menu: each episode button asks for an interstitial, then loads its episode in the
// same step (scenes 2, 3 and 4); the load never waits for the ad. An episode whose clips cannot
// play where the player is (a phone offline that does not keep them all) says it needs a
// connection and does not start. The menu offers its episodes for keeping for offline play,
// where the front end can keep clips.

#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class MainMenu : public tp::Behaviour {
public:
    // Scene data: the dialog that says an episode needs a connection (inactive until then) and
    // its message, which names the episode.
    tp::Handle<tp::GameObject> needsConnection;
    tp::Handle<tp::ui::Text> needsConnectionText;

    void LoadEpisode1();
    void LoadEpisode2();
    void LoadEpisode3();
    void CloseNeedsConnection();

protected:
    void Start() override;
    void OnDisable() override;

private:
    // Offers every episode's clips for keeping for offline play, or withdraws the offer.
    void OfferForKeeping(bool offered);
    // Episodes by their place on the menu.
    void OpenEpisode(size_t episode);
    tp::Routine OpenWhenPlayable(size_t episode);
    void SayNeedsConnection(size_t episode);

    bool checking_ = false;  // an episode's clips are being looked for; further taps wait
};
