/*
 * Copies the shipped content into a scratch folder and, for a story run, edits one episode's scene
 * in that copy as plain JSON. Listeners aimed at the target "Controller" are dropped, then the
 * object of that name gets the story as its one component. The shipped files are read but not
 * written.
 */
#include "tests/game/StoryTwin.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace tp::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    // The arguments ask for exceptions, so a syntax error throws; a file that can't be opened
    // reads as empty input and throws too.
    return json::parse(in, nullptr, true, /*ignore_comments=*/true);
}

// Drops the scene's bindings to the controller: the story attaches its own listeners.
void DropControllerBindings(json& object) {
    if (object.contains("components"))
        for (auto& c : object["components"])
            for (const char* event : {"onClick", "onEndEdit", "onValueChanged"}) {
                if (!c.contains(event)) continue;
                // An event that loses all its listeners keeps its key with an empty array. A
                // listener without a target counts as "" and is kept.
                json kept = json::array();
                for (const auto& l : c[event])
                    if (l.value("target", "") != "Controller") kept.push_back(l);
                c[event] = kept;
            }
    if (object.contains("children"))
        for (auto& child : object["children"]) DropControllerBindings(child);
}

}  // namespace

fs::path EpisodeContent(const TempContent& scratch, int episode, Controller controller) {
    const bool story = controller == Controller::Story;
    const fs::path root = scratch.root() / (story ? "story" : "code");
    const fs::path shipped = TAPEPLAY_TEST_CONTENT_DIR;
    fs::create_directories(root);
    // Calling again with the same scratch and controller throws here, because copying onto an
    // existing file is an error without an overwrite option.
    for (const char* part : {"build-order.json", "ads.json", "scenes", "assets", "templates"})
        fs::copy(shipped / part, root / part, fs::copy_options::recursive);
    if (story) {
        const json data = ReadJson(fs::path(TAPEPLAY_TEST_STORIES_DIR) /
                                   ("episode" + std::to_string(episode) + ".json"));
        const fs::path scene = root / "scenes" / ("episode" + std::to_string(episode) + ".json");
        json doc = ReadJson(scene);
        // The swap looks at top-level objects, while the bindings are dropped at every depth below
        // them.
        for (auto& object : doc["objects"]) {
            DropControllerBindings(object);
            if (object["name"] == "Controller") object["components"] = json::array({data});
        }
        // The temporary stream closes at the end of this statement, so the scene is fully written
        // before the path is returned.
        std::ofstream(scene) << doc.dump(2);
    }
    return root;
}

}  // namespace tp::testing
