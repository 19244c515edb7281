// The content reader: scene files, object templates, data assets and the build order, read
// through one JSON reader and the field decoder. The input's first byte says which file it is
// ('s', 't', 'a' or 'b'; any other byte picks by its value), the rest is the file:
//  - a scene is read, checked field by field and built, then loaded, checked by each
//    component as lint checks it, and played for a few frames with its buttons pressed;
//  - a template is read and dry-built on first use, cloned twice into a live scene (under an
//    object and at the top) and played; one clone is destroyed while the other plays on;
//  - an asset (the modal database) is read with the templates it names, then used by the
//    modal demo screen, whose buttons open dialogs from it and press theirs;
//  - a build order is opened as the engine opens it at launch and walked as lint walks it;
//    the scenes it may name are small stand-ins, the scene files being fuzzed on their own.
//
// Promises: no crash, hang or sanitizer report on any bytes; every problem names its file and
// says what is wrong; a file is taken exactly when it has no problem; a loaded template
// instantiates; an open build order lists a scene.

#include <fstream>
#include <sstream>

#include "apps/runner/Lint.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
namespace fs = std::filesystem;

namespace {

const char* const kHostScene = R"({"name": "host", "objects": [
    {"name": "Canvas", "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}]}]})";

const fuzz::ScratchContent& Scratch() {
    return fuzz::ScratchContent::Get();
}
std::string ScratchPath(const char* relative) {
    return (Scratch().root() / relative).string();
}

// The build order has a content folder of its own, so nothing another input wrote is in it.
runner::GameOptions OrderOptions() {
    runner::GameOptions options = Scratch().Options();
    options.contentDir = ScratchPath("order");
    return options;
}

void SetUp(Engine& engine, const runner::GameOptions& options) {
    std::vector<LoadProblem> problems;
    fuzz::Check(runner::SetUpEngine(engine, options, problems), "the game sets up");
}

void ReadScene(const std::string& text) {
    const std::string file = Scratch().Write("scenes/fuzz.json", text);
    Engine engine;
    SetUp(engine, Scratch().Options());
    std::vector<LoadProblem> problems;
    const bool opened = engine.OpenSingleScene(file, problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(opened == problems.empty(), "a scene opens exactly when it has no problem");
    if (!opened) return;
    engine.Boot();
    engine.RunFrame(0);
    std::vector<std::string> lint;
    engine.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) c->Lint(lint);
    });
    fuzz::Exercise(engine);
}

void ReadTemplate(const std::string& text) {
    Scratch().Write("templates/fuzz.json", text);
    Engine engine;
    SetUp(engine, Scratch().Options());
    std::vector<LoadProblem> problems;
    fuzz::Check(engine.OpenSingleScene(ScratchPath("scenes/fuzz-host.json"), problems),
                "the host scene opens");
    engine.Boot();
    engine.RunFrame(0);
    TemplateRef tmpl = engine.assets().LoadTemplate("templates/fuzz.json", problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(static_cast<bool>(tmpl) == problems.empty(),
                "a template loads exactly when it has no problem");
    if (!tmpl) return;
    Handle<GameObject> inner(engine.Instantiate(tmpl, engine.Find("Canvas")));
    Handle<GameObject> top(engine.Instantiate(tmpl, nullptr));
    fuzz::Check(inner && top, "a loaded template instantiates");
    fuzz::Exercise(engine);
    if (inner) engine.Destroy(inner.get());
    engine.RunFrame(engine.unscaledTime() + 1.0 / 60);
    engine.RunFrame(engine.unscaledTime() + 1.0 / 60);
}

void ReadAsset(const std::string& text) {
    Scratch().Write("assets/fuzz.json", text);
    Engine engine;
    SetUp(engine, Scratch().Options());
    std::vector<LoadProblem> problems;
    auto asset = engine.assets().LoadAsset("assets/fuzz.json", problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(static_cast<bool>(asset) == problems.empty(),
                "an asset loads exactly when it has no problem");
    if (!asset) return;
    // An asset of another type than the demo needs is a problem of the scene, not a crash.
    if (engine.OpenSingleScene(ScratchPath("scenes/fuzz-demo.json"), problems)) {
        engine.Boot();
        fuzz::Exercise(engine);
    }
    fuzz::CheckProblems(problems);
}

void ReadBuildOrder(const std::string& text) {
    Scratch().Write("order/build-order.json", text);
    {
        Engine engine;
        SetUp(engine, OrderOptions());
        std::vector<LoadProblem> problems;
        const bool opened = engine.OpenBuildOrder("build-order.json", problems);
        fuzz::CheckProblems(problems);
        fuzz::Check(opened == problems.empty(),
                    "a build order opens exactly when it has no problem");
        if (opened) {
            fuzz::Check(!engine.buildOrder().empty(), "an open build order lists a scene");
            engine.Boot();
            engine.RunFrame(0);
        }
    }
    std::ostringstream report;
    runner::Lint(OrderOptions(), {}, report);
}

// The shipped demo screen, reading its database from the fuzzed asset.
void WriteDemoScene() {
    std::ifstream in(Scratch().root() / "scenes/modal-demo.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string shipped = "assets/modal-database.json";
    const auto at = scene.find(shipped);
    fuzz::Check(at != std::string::npos, "the demo screen names its database");
    scene.replace(at, shipped.size(), "assets/fuzz.json");
    Scratch().Write("scenes/fuzz-demo.json", scene);
}

// Stand-ins for the shipped scenes under the build order's own folder.
void WriteOrderScenes() {
    fs::create_directories(Scratch().root() / "order/scenes");
    for (const auto& entry : fs::directory_iterator(Scratch().root() / "scenes")) {
        const std::string name = entry.path().stem().string();
        Scratch().Write("order/scenes/" + entry.path().filename().string(),
                        R"({"name": ")" + name + R"(", "objects": [{"name": "Root"}]})");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    WriteOrderScenes();
    WriteDemoScene();
    Scratch().Write("scenes/fuzz-host.json", kHostScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0]) {
        case 's':
            ReadScene(text);
            break;
        case 't':
            ReadTemplate(text);
            break;
        case 'a':
            ReadAsset(text);
            break;
        case 'b':
            ReadBuildOrder(text);
            break;
        default: {
            void (*const kinds[])(const std::string&) = {ReadScene, ReadTemplate, ReadAsset,
                                                         ReadBuildOrder};
            kinds[data[0] % 4](text);
        }
    }
    return 0;
}
