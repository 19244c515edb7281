#include "platform/ad_sdk/AdNetworks.h"

#include <filesystem>
#include <memory>

#include "platform/ad_sdk/AdConfig.h"
#include "platform/ad_sdk/AdScreens.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/SimulatedFallback.h"
#include "platform/ad_sdk/SimulatedPrimary.h"

namespace tp::adsdk {

void RegisterAdSdkTypes(TypeRegistry& registry) {
    if (registry.Find(typeid(FallbackReceiver)) != nullptr) return;
    registry.Register<FallbackReceiver, Component>("FallbackReceiver");
}

namespace {
bool IsContentDefault(const Engine& engine, const std::string& path) {
    std::error_code ec;
    return !std::filesystem::exists(path, ec) &&
           std::filesystem::path(path) == engine.contentRoot() / "ads.json";
}
}  // namespace

bool InstallAdNetworks(Engine& engine, const std::string& configPath, std::uint32_t seed,
                       const Settings& settings, std::vector<LoadProblem>& problems) {
    (void)settings;  // the key reaches the network through the ad manager, never from here
    AdConfig config;
    if (!IsContentDefault(engine, configPath) && !LoadAdConfig(configPath, config, problems))
        return false;
    auto& screens = engine.SetService(std::make_shared<AdScreens>(engine));
    // Each network draws from a stream of its own, so one's draws never shift the other's.
    auto primary = std::make_shared<SimulatedPrimary>(engine, screens, config.primary, seed * 2654435761u + 1);
    auto fallback = std::make_shared<SimulatedFallback>(engine, screens, config.fallback, seed * 2246822519u + 2);
    engine.SetService<PrimaryAdNetwork>(primary);
    engine.SetService<FallbackAdNetwork>(fallback);
    // The hook keeps the networks alive even if a service is replaced (by a test double, say).
    engine.AddFrameHook([p = primary, f = fallback] {
        p->Tick();
        f->Tick();
    });
    return true;
}

}  // namespace tp::adsdk
