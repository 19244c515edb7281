#pragma once
// The side files of a content folder that repeat what its scenes say, checked against them, so
// one that falls out of step is a lint problem instead of a silent gap:
//   map-answers.json  the texts `tapeplay map` types: each scene it names is in the build order,
//                     each field it names is a text field of that scene, and it types every
//                     answer clips.json accepts after a clip of that scene
//   clips.json        the sample clips' list: its typed questions' answers

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/SceneFile.h"

namespace tp::runner {

// What lint saw of one scene of the build order.
struct SceneFacts {
    std::string name;
    std::set<std::string> clips;   // the clips its players name, as written
    std::set<std::string> fields;  // the paths of its text fields
};

// {"SCENE NAME": {"FIELD PATH": ["text", ...]}}
using MapAnswers = std::map<std::string, std::map<std::string, std::vector<std::string>>>;
bool ReadMapAnswers(const std::string& file, MapAnswers& out, std::vector<LoadProblem>& problems);

// Checks the folder's map-answers.json and clips.json, those that are there, against the
// scenes; each problem names the side file and the place in it.
void CheckContentLists(const std::filesystem::path& contentDir,
                       const std::vector<SceneFacts>& scenes, std::vector<std::string>& problems);

}  // namespace tp::runner
