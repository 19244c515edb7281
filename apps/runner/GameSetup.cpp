#include "apps/runner/GameSetup.h"

#include <cstdlib>

#include "platform/engine/Random.h"
#include "platform/ui/Widgets.h"
#include "platform/video/TimelineSource.h"
#include "platform/video/VideoPlayer.h"

namespace tp::runner {

void RegisterAllTypes() {
    static bool done = [] {
        auto& registry = TypeRegistry::Global();
        ui::RegisterUiTypes(registry);
        video::RegisterVideoTypes(registry);
        return true;
    }();
    (void)done;
}

namespace {
std::string FromEnv(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : std::string(fallback);
}
}  // namespace

std::string DefaultContentDir() { return FromEnv("TAPEPLAY_CONTENT", TAPEPLAY_DEFAULT_CONTENT_DIR); }
std::string DefaultClipsDir() { return FromEnv("TAPEPLAY_CLIPS", TAPEPLAY_DEFAULT_CLIPS_DIR); }

bool SetUpEngine(Engine& engine, const GameOptions& options, std::vector<LoadProblem>& problems) {
    (void)problems;
    RegisterAllTypes();
    Random::Seed(options.seed);
    engine.SetContentRoot(options.contentDir);
    video::InstallVideo(engine, options.clipsDir, std::make_shared<video::TimelineBackend>());
    return true;
}

}  // namespace tp::runner
