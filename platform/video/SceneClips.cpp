/*
 * Walks a scene's JSON object tree, gathers the clip names of its VideoPlayer components and turns
 * them into the paths the backend is asked about. The walk collects raw names; resolving and
 * dropping repeats come afterwards, so two names that resolve to one path count once. CanPlayScene
 * passes the finished list to the backend.
 */
#include "platform/video/SceneClips.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/video/VideoPlayer.h"

namespace tp::video {
namespace {

// Goes depth first: an object's own clips are added before its children's. A value that is not an
// array adds nothing, so a "children" entry of another type ends that branch quietly.
void Collect(const nlohmann::json& objects, std::vector<std::string>& clips) {
    if (!objects.is_array()) return;
    for (const auto& object : objects) {
        if (!object.is_object()) continue;
        if (auto components = object.find("components");
            components != object.end() && components->is_array()) {
            for (const auto& c : *components) {
                if (!c.is_object() || c.value("type", std::string()) != "VideoPlayer") continue;
                if (auto clip = c.find("clip"); clip != c.end() && clip->is_string() &&
                                                !clip->get_ref<const std::string&>().empty()) {
                    clips.push_back(clip->get<std::string>());
                }
            }
        }
        if (auto children = object.find("children"); children != object.end())
            Collect(*children, clips);
    }
}

}  // namespace

std::vector<std::string> SceneClips(const Engine& engine, int sceneIndex) {
    const nlohmann::json* doc = engine.sceneDocument(sceneIndex);
    const auto* system = engine.Service<VideoSystem>();
    if (doc == nullptr || system == nullptr || !doc->is_object()) return {};
    std::vector<std::string> names;
    if (auto objects = doc->find("objects"); objects != doc->end()) Collect(*objects, names);
    std::vector<std::string> clips;
    for (const auto& name : names) {
        std::string path = system->Resolve(name);
        // A linear search keeps first-seen order: paths A, B, A give A, B.
        if (std::find(clips.begin(), clips.end(), path) == clips.end())
            clips.push_back(std::move(path));
    }
    return clips;
}

ClipReach CanPlayScene(const Engine& engine, int sceneIndex) {
    auto* system = engine.Service<VideoSystem>();
    // Checked first because the backend is reached through the system.
    if (system == nullptr) return ClipReach::Playable;
    return system->backend().CanPlay(SceneClips(engine, sceneIndex));
}

}  // namespace tp::video
