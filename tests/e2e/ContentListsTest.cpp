// The content folder's side files that repeat its scenes (the map's texts to type, the sample
// clips' answers) are checked against them by lint, so one that falls out of step is named.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Runs lint over a small temporary content folder and compares its exit code and printed report.
// The constructor writes a build order, one scene and clips.json, which agree with each other; a
// test then adds map-answers.json, or leaves it out, before it calls Lint(). The files are read by
// a separate process, so they must be on disk before that call.
class ContentLists : public ::testing::Test {
protected:
    ContentLists() {
        content.Write("build-order.json", R"({"scenes": ["scenes/a.json"]})");
        content.Write("scenes/a.json", R"({"name": "first", "objects": [
          {"name": "Clip", "components": [{"type": "VideoPlayer", "clip": "t/Ask.mp4", "length": 1, "playOnAwake": true}]},
          {"name": "Panel", "children": [{"name": "Field", "components": [{"type": "InputField"}]}]}]})");
        // The folder 't' and the name 'Ask' together match the scene's clip t/Ask.mp4. No scene
        // plays Elsewhere, and its answer 'fig' is missing from the map's texts even in the test
        // that expects no problems.
        content.Write("clips.json", R"({"episodes": [{"folder": "t", "clips": [
          {"name": "Ask", "question": {"kind": "typed", "answers": ["pear", "plum"]}},
          {"name": "Elsewhere", "question": {"kind": "typed", "answers": ["fig"]}}]}]})");
    }
    ProgramResult Lint() {
        return RunProgram(PlayerPath(), {"lint", "--content", content.root().string(), "--clips",
                                         content.root().string()});
    }
    std::string File(const char* name) const { return (content.root() / name).string(); }
    TempContent content;
};

TEST_F(ContentLists, InStepTheyAreNoProblem) {
    // 'pea' is no answer of the clip, yet lint accepts it: the map may type more than the answers,
    // not less.
    content.Write("map-answers.json", R"({"first": {"Panel/Field": ["pear", "plum", "pea"]}})");
    const auto r = Lint();
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "lint: no problems\n");
}

TEST_F(ContentLists, EachPlaceOutOfStepIsNamed) {
    // Here 'plum' is left out, the answer at index 1, and one field and one scene do not exist:
    // three problems.
    content.Write("map-answers.json", R"({
      "first": {"Panel/Field": ["pear"], "Panel/Gone": ["x"]},
      "renamed": {"Panel/Field": ["y"]}})");
    const auto r = Lint();
    EXPECT_EQ(r.exitCode, 1);
    const std::string answers = File("map-answers.json");
    EXPECT_EQ(r.out,
              answers +
                  ": /first/Panel/Gone: the scene 'first' has no text field 'Panel/Gone', so "
                  "these texts are never typed\n" +
                  answers +
                  ": /renamed: the build order has no scene 'renamed', so these texts are never "
                  "typed\n" +
                  File("clips.json") +
                  ": /episodes/0/clips/0/question/answers/1: the answer 'plum' after t/Ask.mp4 "
                  "(scene 'first') is not among the texts map-answers.json types there, so the "
                  "map leaves out where it leads\n"
                  "lint: 3 problems\n");
}

// Without map-answers.json the map types nothing, and there is nothing to keep in step.
TEST_F(ContentLists, WithoutTextsToTypeClipsJsonIsNotCompared) {
    const auto r = Lint();
    EXPECT_EQ(r.exitCode, 0) << r.out;
}

}  // namespace
}  // namespace tp::testing
