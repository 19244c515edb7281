// A data asset (the modal database): read with its fields and the templates it names, then
// used by the modal demo screen, whose buttons open dialogs from it and press theirs.
//
// Promises: no crash, hang or sanitizer report; every problem names its file; an asset loads
// exactly when it has no problem.

#include <fstream>
#include <sstream>

#include "tests/fuzz/FuzzContent.h"

using namespace tp;

namespace {

// The shipped demo screen, reading its database from the fuzzed asset.
std::string DemoScenePath() {
    return (fuzz::ScratchContent::Get().root() / "scenes/fuzz-demo.json").string();
}

void WriteDemoScene() {
    const auto& scratch = fuzz::ScratchContent::Get();
    std::ifstream in(scratch.root() / "scenes/modal-demo.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string shipped = "assets/modal-database.json";
    const auto at = scene.find(shipped);
    fuzz::Check(at != std::string::npos, "the demo screen names its database");
    scene.replace(at, shipped.size(), "assets/fuzz.json");
    scratch.Write("scenes/fuzz-demo.json", scene);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    WriteDemoScene();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    scratch.Write("assets/fuzz.json", data, size);
    Engine engine;
    std::vector<LoadProblem> problems;
    fuzz::Check(runner::SetUpEngine(engine, scratch.Options(), problems), "the game sets up");
    auto asset = engine.assets().LoadAsset("assets/fuzz.json", problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(static_cast<bool>(asset) == problems.empty(),
                "an asset loads exactly when it has no problem");
    if (!asset) return 0;
    // An asset of another type than the demo needs is a problem of the scene, not a crash.
    if (engine.OpenSingleScene(DemoScenePath(), problems)) {
        engine.Boot();
        fuzz::Exercise(engine);
    }
    fuzz::CheckProblems(problems);
    return 0;
}
