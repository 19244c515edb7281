#include "apps/runner/Lint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/engine/SceneFile.h"
#include "platform/video/Subtitles.h"
#include "platform/video/VideoPlayer.h"

namespace tp::runner {
namespace {

void CollectLint(const GameObject& o, std::vector<std::string>& problems,
                 std::set<std::string>& clips) {
    for (const auto& c : o.components()) {
        c->Lint(problems);
        if (const auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
            player != nullptr && !player->clip.empty())
            clips.insert(player->clip);
    }
    for (const auto& child : o.children()) CollectLint(*child, problems, clips);
}

// The subtitle files beside the scene's clips, each read once however many scenes use it.
void CheckSubtitles(const GameObject& o, std::set<std::filesystem::path>& seen,
                    std::vector<std::string>& out) {
    auto* system = o.engine().Service<video::VideoSystem>();
    for (const auto& c : o.components()) {
        auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
        if (player == nullptr || system == nullptr || player->clip.empty()) continue;
        auto file = video::SubtitleFileFor(system->Resolve(player->clip));
        if (file && seen.insert(*file).second) video::LoadSubtitles(*file, out);
    }
    for (const auto& child : o.children()) CheckSubtitles(*child, seen, out);
}

// Builds one scene file detached and asks each component for its own checks.
void CheckScene(Engine& engine, const std::string& file, std::vector<std::string>& out,
                std::set<std::string>& clips, std::set<std::filesystem::path>& subtitles) {
    std::vector<LoadProblem> problems;
    nlohmann::json doc;
    if (ReadJsonFile(file, file, doc, problems)) {
        SceneBuilder builder(engine, file, problems);
        auto roots = builder.BuildScene(doc);
        std::vector<std::string> own;
        for (const auto& r : roots) CollectLint(*r, own, clips);
        for (auto& p : own) out.push_back(file + ": " + p);
        for (const auto& r : roots) CheckSubtitles(*r, subtitles, out);
    }
    for (const auto& p : problems) out.push_back(p.Format());
}

// "tape1/Tape1Scene1.mp4: 3.000 s, shown at 1280x720", or why it cannot be read.
void ListClip(video::VideoSystem& video, const std::string& clip, std::ostream& out) {
    std::string error;
    auto source = video.backend().Open(video.Resolve(clip), 0, error);
    if (source == nullptr) {
        out << clip << ": " << error << '\n';
        return;
    }
    const video::DisplayShape shape = source->displayShape();
    char line[96];
    std::snprintf(line, sizeof line, ": %.3f s, shown at %dx%d", source->length(), shape.width,
                  shape.height);
    out << clip << line;
    if (shape.quarterTurns != 0) out << ", turned " << 90 * shape.quarterTurns << " degrees";
    if (shape.mirrored) out << ", mirrored";
    out << '\n';
}

}  // namespace

int Lint(const GameOptions& options, const std::vector<std::string>& sceneFiles, std::ostream& out,
         bool listClips) {
    Engine engine;
    std::vector<LoadProblem> setup;
    GameOptions checking = options;
    checking.configDir.clear();  // lint never touches the player's profile
    SetUpEngine(engine, checking, setup);
    std::vector<std::string> problems;
    for (const auto& p : setup) problems.push_back(p.Format());

    std::vector<std::string> files = sceneFiles;
    if (files.empty()) {
        namespace fs = std::filesystem;
        const fs::path root(options.contentDir);
        const std::string orderFile = (root / "build-order.json").string();
        std::vector<LoadProblem> orderProblems;
        nlohmann::json order;
        if (ReadJsonFile(orderFile, orderFile, order, orderProblems)) {
            if (!order.is_object() || !order.contains("scenes") || !order["scenes"].is_array() ||
                order["scenes"].empty()) {
                orderProblems.push_back(
                    {orderFile, "/scenes", "expected a non-empty array of scene file paths"});
            } else {
                const auto& scenes = order["scenes"];
                for (size_t i = 0; i < scenes.size(); ++i) {
                    if (scenes[i].is_string())
                        files.push_back((root / scenes[i].get<std::string>()).string());
                    else
                        orderProblems.push_back({orderFile, "/scenes/" + std::to_string(i),
                                                 "expected a scene file path"});
                }
            }
        }
        for (const auto& p : orderProblems) problems.push_back(p.Format());
        // Scenes outside the build order (opened with --scene) are checked too.
        std::error_code ec;
        std::vector<std::string> extra;
        for (const auto& e : fs::directory_iterator(root / "scenes", ec))
            if (e.path().extension() == ".json") extra.push_back(e.path().string());
        std::sort(extra.begin(), extra.end());
        for (const auto& f : extra) {
            bool listed = std::any_of(files.begin(), files.end(), [&](const std::string& g) {
                std::error_code e2;
                return fs::equivalent(f, g, e2);
            });
            if (!listed) files.push_back(f);
        }
    }
    std::set<std::string> clips;
    std::set<std::filesystem::path> subtitles;
    for (const auto& f : files) CheckScene(engine, f, problems, clips, subtitles);
    if (auto* video = engine.Service<video::VideoSystem>(); listClips && video != nullptr)
        for (const auto& clip : clips) ListClip(*video, clip, out);
    for (const auto& p : problems) out << p << '\n';
    return static_cast<int>(problems.size());
}

}  // namespace tp::runner
