/*
 * Loads scenes without playing them and gathers every complaint as text, one per problem. Lint
 * settles the list of files, from the caller or from the build order plus the scenes folder, and
 * CheckScene builds each one and walks its object tree several times: for component checks, clip
 * files, subtitles and facts. The sets of clips and subtitle files are shared between scenes, so
 * repeats are handled once. Facts from listed scenes go to CheckContentLists at the end of a full
 * run, and the problems are printed last.
 */
#include "apps/runner/Lint.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "apps/runner/ContentLists.h"
#include "apps/runner/PlayScript.h"
#include "game/StoryController.h"
#include "platform/engine/SceneFile.h"
#include "platform/ui/CueLayout.h"
#include "platform/ui/InputField.h"
#include "platform/video/Subtitles.h"
#include "platform/video/VideoPlayer.h"

namespace tp::runner {
namespace {

// `scenes`: the length of the build order, 0 when it cannot be read.
void CollectLint(const GameObject& o, size_t scenes, std::vector<std::string>& problems,
                 std::set<std::string>& clips) {
    // Walks the tree depth first, an object's components before its children. With a scene count
    // of 0 the hand-back check is skipped, as there is no range to check against.
    for (const auto& c : o.components()) {
        c->Lint(problems);
        if (const auto* story = dynamic_cast<const StoryController*>(c.get());
            story != nullptr && scenes > 0)
            story->LintHandBacks(scenes, problems);
        if (const auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
            player != nullptr && !player->clip.empty())
            clips.insert(player->clip);
    }
    for (const auto& child : o.children()) CollectLint(*child, scenes, problems, clips);
}

// A width no font goes under for most text: half the font size a character. A cue that does
// not fit in two lines even so is cut on every screen.
float NarrowWidth(std::string_view utf8, float size) {
    // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are left
    // out, so a two-byte "é" counts once. Ten characters at size 40 give a width of 200.
    size_t characters = 0;
    for (char c : utf8) characters += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    return static_cast<float>(characters) * size / 2;
}

void CheckCueLengths(const std::filesystem::path& file, const video::Subtitles& subtitles,
                     std::vector<std::string>& out) {
    for (const video::Cue& cue : subtitles.cues()) {
        // The narrow estimate makes this lenient: a cue reported here overflows even with slim
        // letters, while one that passes may still be cut in a wider font.
        const auto box = ui::LayOutCue(cue.text, NarrowWidth, {});
        if (box && box->cut)
            out.push_back(file.string() + ":" + std::to_string(cue.line) +
                          ": the cue is too long for the two lines a subtitle has on screen: "
                          "its end is cut off; split it into shorter cues");
    }
}

// Collects resolved file paths for CheckClips, whereas CollectLint keeps the clip names as the
// scene writes them. Repeats are not removed here.
void GatherClipFiles(const GameObject& o, const video::VideoSystem& system,
                     std::vector<std::string>& out) {
    for (const auto& c : o.components())
        if (const auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
            player != nullptr && !player->clip.empty())
            out.push_back(system.Resolve(player->clip));
    for (const auto& child : o.children()) GatherClipFiles(*child, system, out);
}

// The subtitle files beside the scene's clips, each read once however many scenes use it.
void CheckSubtitles(const GameObject& o, std::set<std::filesystem::path>& seen,
                    std::vector<std::string>& out) {
    auto* system = o.engine().Service<video::VideoSystem>();
    for (const auto& c : o.components()) {
        auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
        if (player == nullptr || system == nullptr || player->clip.empty()) continue;
        const std::filesystem::path clip = system->Resolve(player->clip);
        auto file = video::SubtitleFileFor(clip);
        // The insert doubles as the test: it succeeds the first time a path is met, so a subtitle
        // file shared by several players is loaded and reported once.
        if (file && seen.insert(*file).second)
            CheckCueLengths(*file, video::LoadSubtitles(*file, out), out);
        // Keyed by the .vtt path beside the clip, so "tape1/A.mp4" uses "tape1/A.vtt". Players
        // that share a clip then repeat neither this problem nor, through the same set, one for a
        // file already loaded above.
        if (auto problem = video::SubtitleFileProblem(clip);
            problem && seen.insert(clip.parent_path() / (clip.stem().string() + ".vtt")).second)
            out.push_back(*problem);
    }
    for (const auto& child : o.children()) CheckSubtitles(*child, seen, out);
}

// Records clip names and the full paths of input fields, which CheckContentLists later receives
// along with the scene's name.
void GatherFacts(const GameObject& o, SceneFacts& facts) {
    for (const auto& c : o.components()) {
        if (const auto* player = dynamic_cast<const video::VideoPlayer*>(c.get());
            player != nullptr && !player->clip.empty())
            facts.clips.insert(player->clip);
        if (dynamic_cast<const ui::InputField*>(c.get()) != nullptr) facts.fields.insert(o.Path());
    }
    for (const auto& child : o.children()) GatherFacts(*child, facts);
}

// Where the build order lists a scene file, for a file that cannot be read.
struct ListedAt {
    std::string orderFile;  // empty: not listed
    size_t index = 0;
};

// Builds one scene file detached and asks each component for its own checks.
// A scene the build order lists adds what it holds to `facts`.
void CheckScene(Engine& engine, const std::string& file, const ListedAt& listed, size_t scenes,
                std::vector<std::string>& out, std::set<std::string>& clips,
                std::set<std::filesystem::path>& subtitles, std::vector<SceneFacts>& facts) {
    std::vector<LoadProblem> problems;
    nlohmann::json doc;
    const bool read = ReadJsonFile(file, file, doc, problems);
    // Done before the scene is built, while the list holds nothing but what reading the file
    // reported.
    if (!listed.orderFile.empty()) NoteListedAt(problems, 0, file, listed.orderFile, listed.index);
    if (read) {
        SceneBuilder builder(engine, file, problems);
        // The roots belong to this block, so the scene is gone before the next file is checked;
        // whatever must outlast it is copied into the sets, facts and messages.
        auto roots = builder.BuildScene(doc);
        // The scene's clip files are opened together before each clip reports on its own.
        if (auto* video = engine.Service<video::VideoSystem>()) {
            std::vector<std::string> clipFiles;
            for (const auto& r : roots) GatherClipFiles(*r, *video, clipFiles);
            video->CheckClips(clipFiles);
        }
        std::vector<std::string> own;
        for (const auto& r : roots) CollectLint(*r, scenes, own, clips);
        for (auto& p : own) out.push_back(file + ": " + p);
        for (const auto& r : roots) CheckSubtitles(*r, subtitles, out);
        // A scene without a string name adds no facts, since there would be nothing to match it
        // by. Neither does a file outside the build order.
        if (!listed.orderFile.empty() && doc.is_object() && doc.contains("name") &&
            doc["name"].is_string()) {
            SceneFacts& scene = facts.emplace_back();
            scene.name = doc["name"].get<std::string>();
            for (const auto& r : roots) GatherFacts(*r, scene);
        }
    }
    // Printed whether or not the file could be read, so an unreadable file still shows up as a
    // problem.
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
    // The buffer holds just the numbers; the clip's name is streamed separately and can be of any
    // length.
    char line[96];
    std::snprintf(line, sizeof line, ": %.3f s, shown at %dx%d", source->length(), shape.width,
                  shape.height);
    out << clip << line;
    // Turns are counted in quarters, so 1 prints as 90 degrees and 3 as 270.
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
    // The result is not needed: setup problems are put on the list, and checking goes on to find
    // the rest.
    SetUpEngine(engine, checking, setup);
    std::vector<std::string> problems;
    for (const auto& p : setup) problems.push_back(p.Format());

    namespace fs = std::filesystem;
    const fs::path root(options.contentDir);
    const std::string orderFile = (root / "build-order.json").string();
    std::vector<LoadProblem> orderProblems;
    nlohmann::json order;
    // Hand-backs are checked against the build order, also when only some files are linted.
    size_t sceneCount = 0;
    if (ReadJsonFile(orderFile, orderFile, order, orderProblems) && order.is_object() &&
        order.contains("scenes") && order["scenes"].is_array())
        sceneCount = order["scenes"].size();

    std::vector<std::string> files = sceneFiles;
    // Runs parallel to files. Files named by the caller keep an empty entry, which marks them as
    // not listed.
    std::vector<ListedAt> listed(files.size());
    if (files.empty()) {
        if (orderProblems.empty()) {
            if (sceneCount == 0) {
                orderProblems.push_back(
                    {orderFile, "/scenes", "expected a non-empty array of scene file paths"});
            } else {
                const auto& scenes = order["scenes"];
                for (size_t i = 0; i < scenes.size(); ++i) {
                    // Both vectors grow together, and the index kept is the one in the JSON array.
                    // If the second of three entries is a number, the files kept carry the indices
                    // 0 and 2.
                    if (scenes[i].is_string()) {
                        files.push_back((root / scenes[i].get<std::string>()).string());
                        listed.push_back({orderFile, i});
                    } else {
                        orderProblems.push_back({orderFile, "/scenes/" + std::to_string(i),
                                                 "expected a scene file path"});
                    }
                }
            }
        }
        for (const auto& p : orderProblems) problems.push_back(p.Format());
        // Scenes outside the build order (opened with --scene) are checked too.
        std::error_code ec;
        std::vector<std::string> extra;
        // With the error code, a missing scenes folder gives an empty range instead of an
        // exception.
        for (const auto& e : fs::directory_iterator(root / "scenes", ec))
            if (e.path().extension() == ".json") extra.push_back(e.path().string());
        // Directory order is unspecified; sorting keeps the output the same from run to run.
        std::sort(extra.begin(), extra.end());
        for (const auto& f : extra) {
            bool inOrder = std::any_of(files.begin(), files.end(), [&](const std::string& g) {
                std::error_code e2;
                // Compares the files themselves, so two spellings of one path match. A listed file
                // that does not exist sets the error code and counts as different.
                return fs::equivalent(f, g, e2);
            });
            if (!inOrder) files.push_back(f);
        }
    }
    std::set<std::string> clips;
    std::set<std::filesystem::path> subtitles;
    std::vector<SceneFacts> facts;
    // Pads the entries for the extra scenes, which have no place in the build order.
    listed.resize(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        CheckScene(engine, files[i], listed[i], sceneCount, problems, clips, subtitles, facts);
    // Needs the facts of all listed scenes, which a run over chosen files does not gather.
    if (sceneFiles.empty()) CheckContentLists(root, facts, problems);
    if (auto* video = engine.Service<video::VideoSystem>(); listClips && video != nullptr)
        for (const auto& clip : clips) ListClip(*video, clip, out);
    // Names and texts from the content may hold line breaks: each problem stays one line.
    for (const auto& p : problems) out << Printable(p) << '\n';
    // Clips that ListClip could not open are shown in the listing but do not add to this count by
    // themselves.
    return static_cast<int>(problems.size());
}

}  // namespace tp::runner
