/*
 * Prepares an engine for the game and finds the default folders it reads from. SetUpEngine
 * registers the component types once per process, then installs services in order: flags and
 * settings, the player profile, video, and last the ad networks, which receive the settings. The
 * ad manager later reads its key from that same settings service.
 */
#include "apps/runner/GameSetup.h"

#include <cstdlib>
#include <filesystem>

#include "ads/AdsTypes.h"
#include "game/GameTypes.h"
#include "modal/ModalTypes.h"
#include "platform/ad_sdk/AdNetworks.h"
#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/LaunchFlags.h"
#include "platform/engine/PlayerProfile.h"
#include "platform/engine/Random.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"

namespace tp::runner {

// The work hangs on the initialisation of a function-local static, so it happens on the first call
// only, and a concurrent caller waits until it is complete.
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
// A variable that is set but empty counts as unset.
std::string FromEnv(const char* name, const std::filesystem::path& fallback) {
    const char* v = std::getenv(name);
    return (v != nullptr && *v != '\0') ? std::string(v) : fallback.string();
}
}  // namespace

std::filesystem::path DataFolder() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the path is returned without a program folder in front, so a
    // relative one is then resolved against the working directory.
    if (ec) return TAPEPLAY_DATA_FROM_BIN;
    // A program in /usr/bin with ../share/tapeplay gives /usr/share/tapeplay; the ".." is removed
    // by text alone, without looking at the disk.
    return (program.parent_path() / TAPEPLAY_DATA_FROM_BIN).lexically_normal();
}

std::string DefaultContentDir() {
    return FromEnv("TAPEPLAY_CONTENT", DataFolder() / "content");
}
std::string DefaultClipsDir() {
    return FromEnv("TAPEPLAY_CLIPS", DataFolder() / "clips");
}

bool SetUpEngine(Engine& engine, const GameOptions& options,
                 std::shared_ptr<video::ClipBackend> clips, std::vector<LoadProblem>& problems) {
    RegisterAllTypes();
    Random::Seed(options.seed);
    engine.SetContentRoot(options.contentDir);
    // Launch flags and deployment settings, for the layers that read them, kept apart.
    engine.SetService(std::make_shared<LaunchFlags>(LaunchFlags{options.dev}));
    // The engine gets its own copy, so setting "dev" below leaves the caller's options unchanged.
    auto& settings = engine.SetService(std::make_shared<Settings>(options.settings));
    if (options.dev) settings.Set("dev", "1");
    // A storage factory wins over configDir; with neither, progress is lost when the engine goes.
    std::unique_ptr<ProfileStorage> storage;
    if (options.profileStorage)
        storage = options.profileStorage();
    else if (options.configDir.empty())
        storage = std::make_unique<MemoryStorage>();
    else
        storage = std::make_unique<ConfigFolderStorage>(options.configDir);
    engine.SetService(std::make_shared<PlayerProfile>(std::move(storage)));
    video::InstallVideo(engine, options.clipsDir, std::move(clips));
    const std::string adsConfig =
        options.adsConfig.empty()
            ? (std::filesystem::path(options.contentDir) / "ads.json").string()
            : options.adsConfig;
    return adsdk::InstallAdNetworks(engine, adsConfig, options.seed, settings, problems);
}

}  // namespace tp::runner
