// The full scene example of the scene-format page opens and plays as it stands.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

std::string FirstJsonBlock(const std::string& markdown) {
    const std::string open = "```json\n";
    size_t a = markdown.find(open);
    if (a == std::string::npos) return {};
    a += open.size();
    size_t b = markdown.find("```", a);
    return markdown.substr(a, b - a);
}

TEST(DocsExample, TheSceneFormatExamplePlays) {
    std::ifstream in(TAPEPLAY_DOCS_DIR "/scene-format.md");
    std::stringstream md;
    md << in.rdbuf();
    // The page's first block is the build order; the scene follows it.
    std::string text = md.str();
    std::string scene = FirstJsonBlock(text.substr(text.find("## A scene")));
    ASSERT_FALSE(scene.empty());
    TempContent dir;
    dir.Write("quiz.json", scene);
    // The clip is not there: the engine says so once and ends it at once, so its end-reached
    // listener runs too.
    auto r = RunProgram(PlayerPath(),
                        {"--headless", "--scene", (dir.root() / "quiz.json").string(), "--content",
                         dir.root().string(), "--clips", dir.root().string(), "--script", "-"},
                        "type Field \"apple\"\nclick Skip\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("scene - quiz"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("end Intro"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tp::testing
