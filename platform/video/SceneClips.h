#pragma once
// The clips a scene of the build order can play, read from its checked file before it loads,
// and whether they can play where the player is now.

#include <string>
#include <vector>

#include "platform/video/ClipSource.h"

namespace tp {
class Engine;
}

namespace tp::video {

// Every clip the scene's VideoPlayers name, as the backend opens them (under the clip folder),
// each once, in the file's order; none for an index outside the build order or an engine
// without video.
std::vector<std::string> SceneClips(const Engine& engine, int sceneIndex);

// Whether every clip of the scene can play now (ClipBackend::CanPlay); Playable without video.
ClipReach CanPlayScene(const Engine& engine, int sceneIndex);

}  // namespace tp::video
