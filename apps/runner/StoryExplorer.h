#pragma once
// The map of an episode found by playing it, so it shows what its code really does: the
// headless runner loads the scene, lets each clip play out, and from every resting point
// presses every button and types every answer listed for each text field, replaying the
// way there from a fresh start each time.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/runner/GameSetup.h"
#include "apps/runner/StoryMap.h"

namespace tp::runner {

// Texts to type, by the full path of the text field.
using TypedAnswers = std::map<std::string, std::vector<std::string>>;

// Explores the scene at this index of the content's build order (the first scene, which
// starts the game's services, opens before it). Text fields met with no texts listed go to
// `unlisted`. False with the reason on a problem.
bool ExploreScene(const GameOptions& options, int sceneIndex, const TypedAnswers& typed,
                  StoryMap& map, std::set<std::string>& unlisted, std::string& error);

}  // namespace tp::runner
