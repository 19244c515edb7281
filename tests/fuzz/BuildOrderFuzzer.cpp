// The build order, as the engine opens it at launch and as lint walks it. The scenes it may
// name are small stand-ins here: the scene fuzzer covers their contents.
//
// Promises: no crash, hang or sanitizer report; every problem names its file; the order opens
// exactly when it has no problem, and then lists at least one scene.

#include <sstream>

#include "apps/runner/Lint.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    const auto& scratch = fuzz::ScratchContent::Get();
    for (const auto& entry : fs::directory_iterator(scratch.root() / "scenes")) {
        const std::string name = entry.path().stem().string();
        scratch.Write("scenes/" + entry.path().filename().string(),
                      R"({"name": ")" + name + R"(", "objects": [{"name": "Root"}]})");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    scratch.Write("build-order.json", data, size);
    {
        Engine engine;
        std::vector<LoadProblem> problems;
        fuzz::Check(runner::SetUpEngine(engine, scratch.Options(), problems), "the game sets up");
        const bool opened = engine.OpenBuildOrder("build-order.json", problems);
        fuzz::CheckProblems(problems);
        fuzz::Check(opened == problems.empty(),
                    "a build order opens exactly when it has no problem");
        if (opened) {
            fuzz::Check(!engine.buildOrder().empty(), "an open build order lists a scene");
            engine.Boot();
            fuzz::Exercise(engine);
        }
    }
    std::ostringstream report;
    runner::Lint(scratch.Options(), {}, report);
    return 0;
}
