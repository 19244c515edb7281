#pragma once
// Puts together an engine for the game: every component type, the content and clip folders,
// the video and ad layers. The player, lint and the tests share it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ProfileStorage.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Settings.h"
#include "platform/video/ClipSource.h"

namespace tp::runner {

struct GameOptions {
    std::string contentDir;  // holds build-order.json, scenes/, templates/, assets/
    std::string clipsDir;    // clip paths in scenes are relative to it
    std::string adsConfig;   // empty: content/ads.json
    std::uint32_t seed = 1;
    bool dev = false;       // shows the developer panel
    std::string configDir;  // remembered settings and progress; empty: kept in memory only
    // Where a front end keeps them instead (a browser's storage); unset: as configDir says.
    std::function<std::unique_ptr<ProfileStorage>()> profileStorage;
    Settings settings;
};

// Registers every type of every layer in the global registry; runs once.
void RegisterAllTypes();

// The game's data folder, found from the running program: <bin>/../share/tapeplay, in the
// build tree as where it is installed.
std::filesystem::path DataFolder();
// Its content and clip folders, unless the environment names others.
std::string DefaultContentDir();
std::string DefaultClipsDir();

// Installs the layers on a fresh engine, with clips opened by the given backend. Problems (an ad
// config that does not parse, say) are added to the list and the result is false; nothing may
// start then.
bool SetUpEngine(Engine& engine, const GameOptions& options,
                 std::shared_ptr<video::ClipBackend> clips, std::vector<LoadProblem>& problems);

// The same with the timeline-only clips of headless runs, which read each clip's length from its
// file.
bool SetUpEngine(Engine& engine, const GameOptions& options, std::vector<LoadProblem>& problems);

}  // namespace tp::runner
