// A scene file as an author may write it: read, checked field by field, built, then loaded,
// checked by each component as lint checks it, and played for a few frames with its buttons
// pressed.
//
// Promises: no crash, hang or sanitizer report on any bytes; every problem names its file; a
// scene opens exactly when it has no problem.

#include "tests/fuzz/FuzzContent.h"

using namespace tp;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ScratchContent::Get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    const std::string file = scratch.Write("scenes/fuzz.json", data, size);
    Engine engine;
    std::vector<LoadProblem> problems;
    fuzz::Check(runner::SetUpEngine(engine, scratch.Options(), problems), "the game sets up");
    const bool opened = engine.OpenSingleScene(file, problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(opened == problems.empty(), "a scene opens exactly when it has no problem");
    if (!opened) return 0;
    engine.Boot();
    engine.RunFrame(0);
    std::vector<std::string> lint;
    engine.ForEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) c->Lint(lint);
    });
    fuzz::Exercise(engine);
    return 0;
}
