// An object template: read and dry-built on first use, then cloned twice into a live scene
// (under an object and at the top) and played with its buttons pressed; one clone is
// destroyed while the other plays on.
//
// Promises: no crash, hang or sanitizer report; every problem names its file; a template
// loads exactly when it has no problem; a loaded template always instantiates.

#include "tests/fuzz/FuzzContent.h"

using namespace tp;

namespace {
const char* const kHostScene = R"({"name": "host", "objects": [
    {"name": "Canvas", "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}]}]})";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    fuzz::ScratchContent::Get().Write("scenes/fuzz-host.json", kHostScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto& scratch = fuzz::ScratchContent::Get();
    scratch.Write("templates/fuzz.json", data, size);
    Engine engine;
    std::vector<LoadProblem> problems;
    fuzz::Check(runner::SetUpEngine(engine, scratch.Options(), problems), "the game sets up");
    fuzz::Check(
        engine.OpenSingleScene((scratch.root() / "scenes/fuzz-host.json").string(), problems),
        "the host scene opens");
    engine.Boot();
    fuzz::Exercise(engine);

    TemplateRef tmpl = engine.assets().LoadTemplate("templates/fuzz.json", problems);
    fuzz::CheckProblems(problems);
    fuzz::Check(static_cast<bool>(tmpl) == problems.empty(),
                "a template loads exactly when it has no problem");
    if (!tmpl) return 0;
    Handle<GameObject> inner(engine.Instantiate(tmpl, engine.Find("Canvas")));
    Handle<GameObject> top(engine.Instantiate(tmpl, nullptr));
    fuzz::Check(inner && top, "a loaded template instantiates");
    fuzz::Exercise(engine);
    if (inner) engine.Destroy(inner.get());
    fuzz::Exercise(engine);
    return 0;
}
