// Stories written as data: the input is the JSON of a StoryController (its "clips" and
// "questions"), put in a small scene of clips A to F (A first, playing on awake) and a canvas
// with two panels: Pick (buttons Yes, No and Maybe) and Word (button Hint, text field Field),
// and a button Skip outside both. The story is loaded, linted, mapped and played: every
// button pressed, every field given each accepted answer and a wrong one, clips left to end.
// Promises beyond no crash, hang or sanitizer report:
//  - a story loads exactly when it has no problem, and every problem names its file;
//  - every problem lint finds starts with the JSON pointer of the entry at fault (a story of
//    no clips, which has none, names its object);
//  - the map's DOT holds no control character but line ends, each edge joins two of its
//    nodes, and the scene's name becomes a file name inside the map folder;
//  - in a story lint passes, one press or one typed answer starts at most one clip, and a
//    clip's end never starts that same clip again.

#include <set>

#include "apps/runner/MapFiles.h"
#include "apps/runner/StoryDataMap.h"
#include "game/StoryController.h"
#include "platform/engine/SceneFile.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
using fuzz::Check;
using nlohmann::json;

namespace {

constexpr size_t kScenes = 5;  // the shipped build order's, which hand-backs are checked against
constexpr double kFrame = 1.0 / 30;

// The scene the story is put in, its story component left out.
const json& Host() {
    static const json host = [] {
        auto clip = [](const char* name, bool first) {
            json player = {
                {"type", "VideoPlayer"}, {"clip", std::string(name) + ".mp4"}, {"length", 0.1}};
            if (first) player["playOnAwake"] = true;
            return json{{"name", name}, {"active", first}, {"components", {player}}};
        };
        auto widget = [](const char* name, const char* type) {
            return json{{"name", name}, {"components", {{{"type", type}}}}};
        };
        json objects = json::array();
        for (const char* name : {"A", "B", "C", "D", "E", "F"})
            objects.push_back(clip(name, name[0] == 'A'));
        objects.push_back(
            {{"name", "Canvas"},
             {"children",
              {{{"name", "Pick"},
                {"active", false},
                {"children",
                 {widget("Yes", "Button"), widget("No", "Button"), widget("Maybe", "Button")}}},
               {{"name", "Word"},
                {"active", false},
                {"children", {widget("Hint", "Button"), widget("Field", "InputField")}}},
               widget("Skip", "Button")}}});
        objects.push_back({{"name", "Story"}, {"components", json::array()}});
        return json{{"name", "story"}, {"objects", objects}};
    }();
    return host;
}

StoryController* FindStory(Engine& engine) {
    StoryController* story = nullptr;
    engine.ForEachObject([&](GameObject& o) {
        if (auto* s = o.GetComponent<StoryController>(); s != nullptr && story == nullptr)
            story = s;
    });
    return story;
}

void CheckMap(const StoryController& story, const std::vector<SceneEntry>& order) {
    runner::StoryMap map("fuzz");
    runner::MapStoryData(story, order, map);
    std::set<std::string> ids;
    for (const auto& n : map.nodes()) ids.insert(n.id);
    for (const auto& e : map.edges())
        Check(ids.count(e.from) == 1 && ids.count(e.to) == 1, "each edge joins two nodes");
    for (char c : map.ToDot()) {
        const auto u = static_cast<unsigned char>(c);
        Check(c == '\n' || (u >= 0x20 && u != 0x7f), "the DOT holds no control character");
    }
}

// The clips playing now, each with how far it has played.
std::vector<std::pair<Handle<video::VideoPlayer>, double>> Playing(Engine& engine) {
    std::vector<std::pair<Handle<video::VideoPlayer>, double>> out;
    engine.ForEachObject([&](GameObject& o) {
        if (auto* p = o.GetComponent<video::VideoPlayer>(); p != nullptr && p->isPlaying())
            out.emplace_back(Handle<video::VideoPlayer>(p), p->clipTime());
    });
    return out;
}

// How many clips started since `before`: playing now and not then, or played back to the start.
int Started(Engine& engine,
            const std::vector<std::pair<Handle<video::VideoPlayer>, double>>& before) {
    int started = 0;
    for (const auto& [player, time] : Playing(engine)) {
        bool was = false;
        for (const auto& [p, t] : before)
            if (p.get() == player.get()) was = time >= t;
        started += was ? 0 : 1;
    }
    return started;
}

class Play {
public:
    Play(Engine& engine, bool clean) : engine_(engine), clean_(clean) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_.RunFrame(static_cast<double>(++frame_) * kFrame);
    }

    template <class Act>
    void Once(Act act, const char* promise) {
        const auto before = Playing(engine_);
        act();
        if (clean_) Check(Started(engine_, before) <= 1, promise);
    }

    // The story is found again each round: a hand-back may have loaded its scene anew.
    void Run() {
        Frames(2);
        for (int round = 0; round < 3; ++round) {
            const StoryController* story = FindStory(engine_);
            if (story == nullptr) return;
            const std::vector<std::string> texts = Texts(*story);
            for (auto& button : Active<ui::Button>())
                if (button) Once([&] { button->Click(); }, "one press starts at most one clip");
            Frames(2);
            for (auto& field : Active<ui::InputField>())
                for (const std::string& text : texts) {
                    if (!field || !field->gameObject()->activeInHierarchy()) break;
                    Once(
                        [&] {
                            field->SetText(text);
                            if (field) field->EndEdit();
                        },
                        "one typed answer starts at most one clip");
                }
            Frames(6);  // long enough for the clips to end
        }
    }

private:
    template <class T>
    std::vector<Handle<T>> Active() const {
        std::vector<Handle<T>> found;
        engine_.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (T* c = o.GetComponent<T>()) found.emplace_back(c);
        });
        return found;
    }

    static std::vector<std::string> Texts(const StoryController& story) {
        std::vector<std::string> texts{"apple"};
        for (const StoryQuestion& q : story.questions)
            if (q.typed)
                for (const AcceptedText& a : q.typed->accept)
                    if (texts.size() < 8) texts.push_back(a.text);
        return texts;
    }

    Engine& engine_;
    bool clean_;
    long frame_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    Host();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    json component;
    std::vector<LoadProblem> problems;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!ParseJsonText(text, "story", component, problems) || !component.is_object()) return 0;
    component["type"] = "StoryController";
    json scene = Host();
    scene["objects"].back()["components"] = json::array({component});
    const std::string file = scratch.Write("scenes/fuzz-story.json", scene.dump());

    Engine engine;
    Check(runner::SetUpEngine(engine, scratch.Options(), problems), "the game sets up");
    const bool opened = engine.OpenSingleScene(file, problems);
    fuzz::CheckProblems(problems);
    Check(opened == problems.empty(), "a story loads exactly when it has no problem");
    if (!opened) return 0;
    engine.Boot();
    engine.RunFrame(0);
    StoryController* story = FindStory(engine);
    Check(story != nullptr, "a loaded story is in its scene");

    std::vector<std::string> lint;
    story->Lint(lint);
    story->LintHandBacks(kScenes, lint);
    const std::string pointer = "/objects/" + std::to_string(Host()["objects"].size() - 1) + "/";
    // A story of no clips has no entry at fault: its problem names the story's object.
    for (const auto& p : lint)
        Check((p.rfind(pointer, 0) == 0 && p.find(": ") != std::string::npos) ||
                  (story->clips.empty() && p == "Story: the story lists no clips"),
              "a lint problem starts with the pointer of the entry at fault");

    CheckMap(*story, engine.buildOrder());
    std::set<std::string> taken;
    const std::string name = runner::MapFileName(scene.value("name", ""), 2, taken);
    Check(name.find('/') == std::string::npos && name != "." && name != "..",
          "a map's file name stays inside its folder");

    Play(engine, lint.empty()).Run();
    return 0;
}
