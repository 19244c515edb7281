/*
 * Writes one DOT map, and on request an SVG, for each scene of the build order that tells a story.
 * Each scene is built detached and sorted by what it holds: a StoryController is mapped straight
 * from its data, while a scene with both clips and widgets is explored by playing it. Setup, the
 * answers file and the output folder are settled first, and a problem there ends the command.
 * After that a failing scene is counted and the loop goes on to the next.
 */
#include "apps/runner/MapCommand.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "apps/runner/ContentLists.h"
#include "apps/runner/Graphviz.h"
#include "apps/runner/MapFiles.h"
#include "apps/runner/PlayScript.h"
#include "apps/runner/StoryDataMap.h"
#include "apps/runner/StoryExplorer.h"
#include "platform/ui/Widgets.h"

namespace tp::runner {
namespace {

namespace fs = std::filesystem;

// Depth-first search that stops at the first match. The test is a plain function pointer, so the
// lambdas passed in cannot capture anything.
bool HasAny(const GameObject& o, bool (*test)(const GameObject&)) {
    if (test(o)) return true;
    for (const auto& c : o.children())
        if (HasAny(*c, test)) return true;
    return false;
}

// Returns the first controller in tree order, or null. The pointer belongs to the scene, so it is
// valid only while the roots are alive.
const StoryController* FindStory(const std::vector<std::unique_ptr<GameObject>>& roots) {
    // Held in a std::function so that the lambda can call itself by name.
    std::function<const StoryController*(const GameObject&)> find = [&](const GameObject& o) {
        if (auto* s = o.GetComponent<StoryController>())
            return static_cast<const StoryController*>(s);
        for (const auto& c : o.children())
            if (auto* s = find(*c)) return s;
        return static_cast<const StoryController*>(nullptr);
    };
    for (const auto& r : roots)
        if (auto* s = find(*r)) return s;
    return nullptr;
}

// The clip and the widget may sit in different roots; the flags gather over the whole scene before
// they are compared.
bool IsEpisode(const std::vector<std::unique_ptr<GameObject>>& roots) {
    bool clips = false, widgets = false;
    for (const auto& r : roots) {
        clips = clips || HasAny(*r, [](const GameObject& o) {
                    return o.GetComponent<video::VideoPlayer>() != nullptr;
                });
        widgets = widgets || HasAny(*r, [](const GameObject& o) {
                      return o.GetComponent<ui::Button>() != nullptr ||
                             o.GetComponent<ui::InputField>() != nullptr;
                  });
    }
    return clips && widgets;
}

}  // namespace

int WriteMaps(const GameOptions& options, const MapOptions& mapOptions, std::ostream& out,
              std::ostream& err) {
    std::vector<LoadProblem> problems;
    Engine engine;
    if (!SetUpEngine(engine, options, problems) ||
        !engine.OpenBuildOrder("build-order.json", problems)) {
        for (const auto& p : problems) err << "tapeplay: " << Printable(p.Format()) << "\n";
        return static_cast<int>(problems.size());
    }
    MapAnswers answers;
    std::string answersFile = mapOptions.answersFile;
    // An answers file named by the caller wins. The one in the content folder is optional: if it
    // is absent, exploring starts with no answers.
    if (answersFile.empty() && fs::exists(fs::path(options.contentDir) / "map-answers.json"))
        answersFile = (fs::path(options.contentDir) / "map-answers.json").string();
    if (!answersFile.empty() && !ReadMapAnswers(answersFile, answers, problems)) {
        for (const auto& p : problems) err << "tapeplay: " << Printable(p.Format()) << "\n";
        return static_cast<int>(problems.size());
    }

    std::error_code ec;
    fs::create_directories(mapOptions.outDir, ec);
    if (ec) {
        err << "tapeplay: " << mapOptions.outDir << ": cannot make the folder: " << ec.message()
            << "\n";
        return 1;
    }
    int failures = 0;
    // Shared by all scenes, so that MapFileName can see which names are in use.
    std::set<std::string> taken;  // the file names given so far
    const auto& order = engine.buildOrder();
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string& file = order[i].path;  // joined to the content folder
        nlohmann::json doc;
        std::vector<LoadProblem> sceneProblems;
        if (!ReadJsonFile(file, file, doc, sceneProblems))
            continue;  // the build order was read clean
        SceneBuilder builder(engine, file, sceneProblems);
        const auto roots = builder.BuildScene(doc);
        const StoryController* story = FindStory(roots);
        // Story data is enough at any position, but the first scene is never explored: without a
        // controller it is skipped even if it has clips and widgets.
        if (story == nullptr && (i == 0 || !IsEpisode(roots))) continue;
        const std::string how = story != nullptr ? "from its story data" : "explored by playing it";
        StoryMap map(order[i].name + ", " + how);
        if (story != nullptr) {
            MapStoryData(*story, order, map);
        } else {
            std::set<std::string> unlisted;
            std::string error;
            // Takes the options and the scene's index rather than the engine or the roots built
            // above, which serve here to classify the scene.
            if (!ExploreScene(options, static_cast<int>(i), answers[order[i].name], map, unlisted,
                              error)) {
                err << "tapeplay: " << Printable(file)
                    << ": cannot explore the scene: " << Printable(error) << "\n";
                ++failures;
                continue;
            }
            // These are warnings: the map is still written and the failure count does not change.
            for (const auto& field : unlisted)
                err << "tapeplay: warning: " << Printable(file) << ": " << Printable(field)
                    << ": no texts to type are listed for this field under '"
                    << Printable(order[i].name) << "' in the answers file\n";
        }
        const std::string name = MapFileName(order[i].name, i, taken);
        const fs::path dot = fs::path(mapOptions.outDir) / (name + ".dot");
        std::string error;
        // The DOT file has to be complete before DotToSvg, which reads it from disk.
        if (!WriteFileWhole(dot, map.ToDot(), error)) {
            err << "tapeplay: " << Printable(dot.string()) << ": cannot write the map: " << error
                << "\n";
            ++failures;
            continue;
        }
        std::string listed = Printable(dot.string());
        if (mapOptions.svg) {
            const fs::path svg = fs::path(mapOptions.outDir) / (name + ".svg");
            if (!DotToSvg(dot.string(), svg.string(), mapOptions.dotSeconds, error)) {
                err << "tapeplay: " << Printable(error) << "\n";
                ++failures;
                // The DOT file stays in the folder, but the scene gets no "map:" line.
                continue;
            }
            listed += ", " + Printable(svg.string());
        }
        out << "map: " << listed;
        out << " (" << how << ")\n";
    }
    // Zero means that every scene chosen for mapping got its files; skipped scenes do not count.
    return failures;
}

}  // namespace tp::runner
