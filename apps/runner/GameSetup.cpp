#include "apps/runner/GameSetup.h"

#include <cstdlib>
#include <filesystem>

#include "ads/AdsTypes.h"
#include "game/GameTypes.h"
#include "modal/ModalTypes.h"
#include "platform/ad_sdk/AdNetworks.h"
#include "platform/engine/LaunchFlags.h"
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
        adsdk::RegisterAdSdkTypes(registry);
        RegisterAdsTypes(registry);
        RegisterGameTypes(registry);
        Halvern::UI::Modal::RegisterModalTypes(registry);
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
    RegisterAllTypes();
    Random::Seed(options.seed);
    engine.SetContentRoot(options.contentDir);
    // Launch flags and deployment settings, for the layers that read them, kept apart.
    engine.SetService(std::make_shared<LaunchFlags>(LaunchFlags{options.dev}));
    auto& settings = engine.SetService(std::make_shared<Settings>(options.settings));
    video::InstallVideo(engine, options.clipsDir, std::make_shared<video::TimelineBackend>());
    const std::string adsConfig = options.adsConfig.empty()
                                      ? (std::filesystem::path(options.contentDir) / "ads.json").string()
                                      : options.adsConfig;
    return adsdk::InstallAdNetworks(engine, adsConfig, options.seed, settings, problems);
}

}  // namespace tp::runner
