#include "apps/runner/GameSetup.h"

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Random.h"
#include "platform/ui/Widgets.h"
#include "platform/video/TimelineSource.h"
#include "platform/video/VideoPlayer.h"

// The game's own layers join as they are built.
#if __has_include("ads/AdsTypes.h")
#include "ads/AdsTypes.h"
#define TAPEPLAY_HAS_ADS 1
#endif
#if __has_include("game/GameTypes.h")
#include "game/GameTypes.h"
#define TAPEPLAY_HAS_GAME 1
#endif
#if __has_include("modal/ModalTypes.h")
#include "modal/ModalTypes.h"
#define TAPEPLAY_HAS_MODAL 1
#endif
#if __has_include("platform/ad_sdk/AdNetworks.h")
#include "platform/ad_sdk/AdNetworks.h"
#define TAPEPLAY_HAS_AD_SDK 1
#endif

namespace tp::runner {

void RegisterAllTypes() {
    static bool done = [] {
        auto& registry = TypeRegistry::Global();
        ui::RegisterUiTypes(registry);
        video::RegisterVideoTypes(registry);
#ifdef TAPEPLAY_HAS_AD_SDK
        adsdk::RegisterAdSdkTypes(registry);
#endif
#ifdef TAPEPLAY_HAS_ADS
        RegisterAdsTypes(registry);
#endif
#ifdef TAPEPLAY_HAS_GAME
        RegisterGameTypes(registry);
#endif
#ifdef TAPEPLAY_HAS_MODAL
        Halvern::UI::Modal::RegisterModalTypes(registry);
#endif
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
    // Launch flags and deployment settings, for the layers that read them.
    auto& settings = engine.SetService(std::make_shared<Settings>(options.settings));
    if (options.dev) settings.Set("dev", "1");
    video::InstallVideo(engine, options.clipsDir, std::make_shared<video::TimelineBackend>());
    bool ok = true;
#ifdef TAPEPLAY_HAS_AD_SDK
    const std::string adsConfig = options.adsConfig.empty()
                                      ? (std::filesystem::path(options.contentDir) / "ads.json").string()
                                      : options.adsConfig;
    ok = adsdk::InstallAdNetworks(engine, adsConfig, options.seed, settings, problems) && ok;
#else
    (void)problems;
#endif
    return ok;
}

}  // namespace tp::runner
