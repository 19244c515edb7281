#pragma once
// The map of a story written as data, read from the story itself.

#include <string>
#include <vector>

#include "apps/runner/StoryMap.h"
#include "game/StoryController.h"
#include "platform/engine/Engine.h"

namespace tp::runner {

// The build order names the scene a hand-back loads.
void MapStoryData(const StoryController& story, const std::vector<SceneEntry>& buildOrder,
                  StoryMap& map);

// "scene N: NAME", or "scene N" when the build order has no such scene.
std::string SceneLabel(int index, const std::vector<SceneEntry>& buildOrder);

}  // namespace tp::runner
