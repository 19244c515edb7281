/*
 * Checks two side files against the facts gathered from the scenes and reports each mismatch as
 * text with the file and the place in it. CheckContentLists is the entry: it reads the typed
 * answers through ReadMapAnswers, compares their scenes and fields with the build order, then uses
 * the same answers to check the clip list. The second check therefore depends on the first file
 * having been read without a problem. Nothing here changes the files or the scenes.
 */
#include "apps/runner/ContentLists.h"

#include <algorithm>

namespace tp::runner {
namespace {

// The result points into the caller's vector, so it holds only while that vector is unchanged;
// null means no scene has the name.
const SceneFacts* SceneNamed(const std::vector<SceneFacts>& scenes, const std::string& name) {
    for (const auto& s : scenes)
        if (s.name == name) return &s;
    return nullptr;
}

void CheckMapAnswers(const std::string& file, const MapAnswers& answers,
                     const std::vector<SceneFacts>& scenes, std::vector<std::string>& problems) {
    for (const auto& [scene, fields] : answers) {
        const SceneFacts* facts = SceneNamed(scenes, scene);
        if (facts == nullptr) {
            problems.push_back(file + ": /" + scene + ": the build order has no scene '" + scene +
                               "', so these texts are never typed");
            // An unknown scene gives one problem; its fields have nothing to be compared with and
            // would only repeat it.
            continue;
        }
        for (const auto& [field, texts] : fields)
            if (facts->fields.count(field) == 0)
                problems.push_back(file + ": /" + scene + "/" + field + ": the scene '" + scene +
                                   "' has no text field '" + field +
                                   "', so these texts are never typed");
    }
}

// Each typed answer clips.json accepts after a clip is one the map types in the clip's scene.
void CheckClipAnswers(const std::string& file, const std::string& answersFile,
                      const nlohmann::json& doc, const MapAnswers& answers,
                      const std::vector<SceneFacts>& scenes, std::vector<std::string>& problems) {
    // A list of another shape is passed over without a problem, since this check is about answers
    // and not about structure.
    if (!doc.is_object() || !doc.contains("episodes") || !doc["episodes"].is_array()) return;
    const auto& episodes = doc["episodes"];
    for (size_t e = 0; e < episodes.size(); ++e) {
        const auto& episode = episodes[e];
        // The null default makes a missing key fail the type test just like a value of the wrong
        // type.
        if (!episode.is_object() || !episode.value("folder", nlohmann::json()).is_string() ||
            !episode.value("clips", nlohmann::json()).is_array())
            continue;  // the clip maker reports the shape of its list
        const std::string folder = episode["folder"].get<std::string>();
        const auto& clips = episode["clips"];
        for (size_t c = 0; c < clips.size(); ++c) {
            const auto& clip = clips[c];
            if (!clip.is_object() || !clip.value("name", nlohmann::json()).is_string()) continue;
            const auto question = clip.value("question", nlohmann::json());
            if (!question.is_object() || question.value("kind", "") != "typed" ||
                !question.value("answers", nlohmann::json()).is_array())
                continue;
            // Must equal the path as the scene's player writes it: folder "ep1" and name "intro"
            // give "ep1/intro.mp4".
            const std::string path = folder + "/" + clip["name"].get<std::string>() + ".mp4";
            const auto scene = std::find_if(scenes.begin(), scenes.end(), [&](const auto& s) {
                return s.clips.count(path) != 0;
            });
            if (scene == scenes.end()) continue;  // a clip no scene plays is asked nowhere
            // Texts of all the scene's fields are pooled, so an answer counts as typed whichever
            // field receives it. A scene absent from the answers leaves the set empty, and then
            // every text answer of its clips is reported.
            std::set<std::string> typed;
            if (const auto it = answers.find(scene->name); it != answers.end())
                for (const auto& [field, texts] : it->second)
                    typed.insert(texts.begin(), texts.end());
            const auto& accepted = question["answers"];
            for (size_t a = 0; a < accepted.size(); ++a) {
                if (!accepted[a].is_string() || typed.count(accepted[a].get<std::string>()) != 0)
                    continue;
                const std::string text = accepted[a].get<std::string>();
                // The indexes count from 0: the second answer of the third clip in the first
                // episode is reported at /episodes/0/clips/2/question/answers/1.
                problems.push_back(file + ": /episodes/" + std::to_string(e) + "/clips/" +
                                   std::to_string(c) + "/question/answers/" + std::to_string(a) +
                                   ": the answer '" + text + "' after " + path + " (scene '" +
                                   scene->name + "') is not among the texts " + answersFile +
                                   " types there, so the map leaves out where it leads");
            }
        }
    }
}

}  // namespace

// Adds the well-formed entries to out even when others are bad, and reports every bad entry
// instead of stopping at the first. A false result can therefore leave out partly filled.
bool ReadMapAnswers(const std::string& file, MapAnswers& out, std::vector<LoadProblem>& problems) {
    constexpr SizeLimit kAnswersLimit{std::size_t{1} << 20, "a file of answers"};
    nlohmann::json doc;
    if (!ReadJsonFile(file, file, doc, problems, kAnswersLimit)) return false;
    // The caller's list may already hold problems, so success is judged by whether this call added
    // to it.
    const size_t before = problems.size();
    auto bad = [&](const std::string& where, const std::string& what) {
        problems.push_back({file, where, what});
    };
    if (!doc.is_object()) bad("/", "expected {\"SCENE\": {\"FIELD PATH\": [\"TEXT\", ...]}}");
    for (const auto& [scene, fields] :
         doc.is_object() ? doc.items() : nlohmann::json::object().items()) {
        const std::string at = "/" + scene;
        if (!fields.is_object()) {
            bad(at, "expected the text fields of the scene, each with its texts to type");
            continue;
        }
        for (const auto& [field, texts] : fields.items()) {
            // One element that is not a string rejects the whole field, so no partial list is
            // stored; an empty array passes.
            bool ok = texts.is_array();
            for (const auto& t : texts) ok = ok && t.is_string();
            if (!ok) {
                bad(at + "/" + field, "expected an array of texts to type");
                continue;
            }
            // Creates the entry even for an empty array, so the field's name is still checked
            // against the scene.
            auto& list = out[scene][field];
            for (const auto& t : texts) list.push_back(t.get<std::string>());
        }
    }
    return problems.size() == before;
}

void CheckContentLists(const std::filesystem::path& contentDir,
                       const std::vector<SceneFacts>& scenes, std::vector<std::string>& problems) {
    namespace fs = std::filesystem;
    const fs::path answersPath = contentDir / "map-answers.json";
    const fs::path clipsPath = contentDir / "clips.json";
    std::vector<LoadProblem> read;
    MapAnswers answers;
    // Without map-answers.json neither check runs, because the clip list is compared with the
    // answers in it.
    const bool haveAnswers = fs::exists(answersPath);
    if (haveAnswers && ReadMapAnswers(answersPath.string(), answers, read))
        CheckMapAnswers(answersPath.string(), answers, scenes, problems);
    nlohmann::json clips;
    // The answers must have been read without a problem: with some of them missing, the clip check
    // would report accepted answers as untyped only because they had not been loaded.
    if (haveAnswers && read.empty() && fs::exists(clipsPath) &&
        ReadJsonFile(clipsPath.string(), clipsPath.string(), clips, read))
        CheckClipAnswers(clipsPath.string(), "map-answers.json", clips, answers, scenes, problems);
    // Reading problems are collected apart, which lets the test above look at them alone, and join
    // the caller's list last as text.
    for (const auto& p : read) problems.push_back(p.Format());
}

}  // namespace tp::runner
