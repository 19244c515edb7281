#pragma once
// Remembers that the player finished an episode: watches the episode's final clip from
// outside its controller and marks the episode in the player's profile when the clip has
// played to its end.

#include <string>
#include <vector>

#include "game/EpisodeSteps.h"

class EpisodeFinish : public tp::Behaviour {
public:
    std::string episode;  // the name the menu's tick asks for ("episode1")
    ClipRef finalClip;

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void Start() override;

private:
    void FinalClipEnded(tp::video::VideoPlayer* clip);
};
