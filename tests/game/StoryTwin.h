#pragma once
// Copies of the shipped content for tests that set an episode's C++ controller against the
// same episode written as story data (tests/game/stories): the scene stays as shipped, only
// its controller changes.

#include <filesystem>

#include "tests/support/EngineFixture.h"

namespace tp::testing {

enum class Controller { Code, Story };

// A full copy of the content under scratch; with Story, episode N's controller is its story
// and the scene's bindings to the old controller are gone.
std::filesystem::path EpisodeContent(const TempContent& scratch, int episode,
                                     Controller controller);

}  // namespace tp::testing
