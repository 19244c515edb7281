/*
 * Forwards to the overload that takes a video backend, giving it a new timeline backend for
 * headless use.
 */
#include "apps/runner/GameSetup.h"
#include "platform/video/TimelineSource.h"

namespace tp::runner {

bool SetUpEngine(Engine& engine, const GameOptions& options, std::vector<LoadProblem>& problems) {
    return SetUpEngine(engine, options, std::make_shared<video::TimelineBackend>(), problems);
}

}  // namespace tp::runner
