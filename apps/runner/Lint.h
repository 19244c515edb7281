#pragma once
// Checks scenes without playing them: the build order, every scene, the templates and assets
// they refer to, and the clip files. Prints every problem.

#include <ostream>
#include <string>
#include <vector>

#include "apps/runner/GameSetup.h"

namespace tp::runner {

// Checks the build order and every scene in content/scenes, or only the files given.
// Returns the number of problems.
int Lint(const GameOptions& options, const std::vector<std::string>& sceneFiles, std::ostream& out);

}  // namespace tp::runner
