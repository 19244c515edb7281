/*
 * Turns a build order, or one scene path, into two parallel lists indexed by build position: path
 * with name, and the parsed document. Both Open calls empty the lists first, then send each path
 * through Check, which parses the file, builds its objects once as a test and appends to both
 * lists if that added no problem. One bad item in a build order empties the whole catalogue, so an
 * index never shifts past a skipped scene.
 */
#include "platform/engine/SceneCatalogue.h"

#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/SceneFile.h"

namespace tp {

void NoteListedAt(std::vector<LoadProblem>& problems, size_t from, const std::string& scene,
                  const std::string& orderFile, size_t index) {
    // Starting at `from` matters when a scene is listed twice: if it is unreadable at 0 and 2,
    // each problem is marked with its own index alone.
    for (size_t i = from; i < problems.size(); ++i)
        if (problems[i].file == scene && problems[i].where.empty())
            problems[i].message +=
                " (listed in " + orderFile + " at /scenes/" + std::to_string(index) + ")";
}

SceneCatalogue::SceneCatalogue(Engine& engine) : engine_(engine) {}

SceneCatalogue::~SceneCatalogue() = default;

void SceneCatalogue::Clear() {
    entries_.clear();
    documents_.clear();
}

bool SceneCatalogue::Check(const std::string& path, const std::string& label,
                           std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    size_t before = problems.size();
    if (!ReadJsonFile(path, label, doc, problems)) return false;
    {
        SceneBuilder builder(engine_, label, problems);
        auto dry = builder.BuildScene(doc);  // built detached, then dropped
    }
    // BuildScene returns whatever it could build, so a longer problem list is the sign of failure.
    if (problems.size() != before) return false;
    // value() throws on a document that is not an object, but BuildScene has already reported such
    // a document.
    std::string name = doc.value("name", std::string());
    entries_.push_back({label, name});
    documents_.push_back(std::make_shared<const nlohmann::json>(std::move(doc)));
    return true;
}

bool SceneCatalogue::OpenBuildOrder(const std::filesystem::path& contentRoot,
                                    const std::string& file, std::vector<LoadProblem>& problems) {
    Clear();
    single_ = false;
    nlohmann::json order;
    std::string label = (contentRoot / file).string();
    if (!ReadJsonFile(label, label, order, problems)) return false;
    // contains comes first because operator[] on a non-const object inserts a missing key as null.
    if (!order.is_object() || !order.contains("scenes") || !order["scenes"].is_array()) {
        problems.push_back({label, "/scenes", "expected an array of scene file paths"});
        return false;
    }
    if (order["scenes"].empty()) {
        problems.push_back({label, "/scenes", "the build order lists no scene"});
        return false;
    }
    bool ok = true;
    const auto& scenes = order["scenes"];
    // A bad item does not end the loop, so one run reports the problems of all the listed scenes.
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (!scenes[i].is_string()) {
            problems.push_back({label, "/scenes/" + std::to_string(i),
                                "expected a scene file path, found " + JsonTypeName(scenes[i])});
            ok = false;
            continue;
        }
        std::string rel = scenes[i].get<std::string>();
        std::string path = (contentRoot / rel).string();
        const size_t before = problems.size();
        if (!Check(path, path, problems)) ok = false;
        NoteListedAt(problems, before, path, label, i);
    }
    if (!ok) Clear();
    return ok;
}

bool SceneCatalogue::OpenSingleScene(const std::string& file, std::vector<LoadProblem>& problems) {
    Clear();
    single_ = true;
    return Check(file, file, problems);
}

const nlohmann::json* SceneCatalogue::document(int index) const {
    if (index < 0 || index >= static_cast<int>(documents_.size())) return nullptr;
    return documents_[static_cast<size_t>(index)].get();
}

}  // namespace tp
