#pragma once
// Checks scenes without playing them: the build order, every scene, the templates and assets
// they refer to, and the clip files. Prints every problem.

#include <ostream>
#include <string>
#include <vector>

#include "apps/runner/GameSetup.h"

namespace tp::runner {

// Checks the build order and every scene in content/scenes, or only the files given.
// Returns the number of problems. With listClips, first lists every clip the scenes play with
// its length and the size it is shown at, as the headless player reads them.
int Lint(const GameOptions& options, const std::vector<std::string>& sceneFiles, std::ostream& out,
         bool listClips = false);

}  // namespace tp::runner
