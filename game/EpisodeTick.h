#pragma once
// The tick on a menu button: shown when the player has finished that episode before.

#include <string>
#include <vector>

#include "game/EpisodeSteps.h"

class EpisodeTick : public tp::Behaviour {
public:
    std::string episode;  // as its EpisodeFinish names it
    PanelRef tick;

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
};
