#pragma once
// Scene files and templates in JSON: parsing with clear problems, and building the objects
// they describe. Every problem names the file, the JSON pointer (or line) and what was expected.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DataAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/TextFile.h"

namespace tp {

class Engine;
class FieldContext;

struct LoadProblem {
    std::string file;
    std::string where;  // a JSON pointer, or "line L, column C"
    std::string message;
    std::string Format() const;  // "FILE: WHERE: MESSAGE"
};

// Scenes, templates, data assets and the build order: a generated scene of 100,000 clips is
// about 40 MB.
inline constexpr SizeLimit kContentFileLimit{std::size_t{64} << 20, "a content file"};
// How deep arrays and objects may nest in any JSON text. Deeper data is no file of ours, and
// every walk over a document (writing, comparing, copying) recurses once a level, so this
// keeps each far from the end of a stack, the browser's small one included.
inline constexpr int kMaxJsonDepth = 256;

// Reads a JSON file: one that cannot be read, is over its size limit, nests deeper than
// kMaxJsonDepth or has any parser error is a problem naming the file and, for a parser error
// or the nesting, its line and column. Never throws.
bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::json& out,
                  std::vector<LoadProblem>& problems, SizeLimit limit = kContentFileLimit);
// The same for a text in memory; `label` names it in problems.
bool ParseJsonText(const std::string& text, const std::string& label, nlohmann::json& out,
                   std::vector<LoadProblem>& problems, SizeLimit limit = kContentFileLimit);

// Loads and caches data assets and templates by their path under the content folder.
class AssetStore {
public:
    explicit AssetStore(Engine& engine) : engine_(engine) {}
    std::shared_ptr<DataAsset> LoadAsset(const std::string& path, std::vector<LoadProblem>& problems);
    TemplateRef LoadTemplate(const std::string& path, std::vector<LoadProblem>& problems);
    // Parses every template and asset a problem-free build needs; used by lint.
    const std::map<std::string, TemplateRef>& templates() const { return templates_; }
    // "a -> b -> a" when path is being loaded now (a file that, through others, refers to
    // itself), else empty.
    std::string CycleThrough(const std::string& path) const;

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<DataAsset>> assets_;
    std::map<std::string, TemplateRef> templates_;
    std::map<std::string, bool> failed_;  // paths that had problems, reported once
    std::vector<std::string> loading_;    // the files being loaded, outermost first
};

// Builds detached objects (not yet in the world) from scene data.
class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string file, std::vector<LoadProblem>& problems);

    // A scene document: {"name": ..., "objects": [...]}.
    std::vector<std::unique_ptr<GameObject>> BuildScene(const nlohmann::json& doc);
    // One object (a template's root); references resolve within it.
    std::unique_ptr<GameObject> BuildObject(const nlohmann::json& object);

    class Context;

private:
    static constexpr int kMaxDepth = 64;  // keeps a runaway file from exhausting the stack
    std::unique_ptr<GameObject> Build(const nlohmann::json& j, FieldContext& ctx, bool isSceneRoot,
                                      int depth);
    Engine& engine_;
    std::string file_;
    std::vector<LoadProblem>& problems_;
};

}  // namespace tp
