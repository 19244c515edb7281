#pragma once
// The scenes a run can open: the build order's scene files (or one scene file on its own), each
// read and checked whole before anything starts, kept as checked documents by build index.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tp {

class Engine;
struct LoadProblem;

struct SceneEntry {
    std::string path;  // relative to the content folder, or as given for --scene
    std::string name;  // the scene's "name"
};

// Marks the problems from `from` on that say `scene` cannot be read at all with where the
// build order lists it: " (listed in BUILD-ORDER at /scenes/INDEX)".
void NoteListedAt(std::vector<LoadProblem>& problems, size_t from, const std::string& scene,
                  const std::string& orderFile, size_t index);

class SceneCatalogue {
public:
    // Scenes are checked by building them detached on this engine.
    explicit SceneCatalogue(Engine& engine);
    ~SceneCatalogue();

    // Reads the build order (under contentRoot) and checks every scene in it; on a problem the
    // catalogue is left empty.
    bool OpenBuildOrder(const std::filesystem::path& contentRoot, const std::string& file,
                        std::vector<LoadProblem>& problems);
    // Uses one scene file as the whole build order (its index is shown as "-").
    bool OpenSingleScene(const std::string& file, std::vector<LoadProblem>& problems);

    const std::vector<SceneEntry>& entries() const { return entries_; }
    int size() const { return static_cast<int>(entries_.size()); }
    bool single() const { return single_; }
    // The checked document of a scene; null for an index outside the catalogue.
    const nlohmann::json* document(int index) const;

private:
    bool Check(const std::string& path, const std::string& label,
               std::vector<LoadProblem>& problems);
    void Clear();

    Engine& engine_;
    std::vector<SceneEntry> entries_;
    std::vector<std::shared_ptr<const nlohmann::json>> documents_;
    bool single_ = false;
};

}  // namespace tp
