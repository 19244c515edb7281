#pragma once
// Installs the simulated ad networks on an engine: the services PrimaryAdNetwork,
// FallbackAdNetwork and AdScreens, driven by an ad config file and the run's seed, so a run
// replays exactly. A frame hook runs both networks every frame, paused or not.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Settings.h"

namespace tp::adsdk {

void RegisterAdSdkTypes(TypeRegistry& registry);

// Reads the ad config at configPath. The content folder's own ads.json may be missing (the
// networks then fill every load after a second); any other missing or malformed file is a
// problem naming the file and the key, and nothing is installed.
bool InstallAdNetworks(Engine& engine, const std::string& configPath, std::uint32_t seed,
                       const Settings& settings, std::vector<LoadProblem>& problems);

}  // namespace tp::adsdk
