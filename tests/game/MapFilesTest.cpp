// What `tapeplay map` writes: every file whole or not at all, and a failure that says so with
// a non-zero exit; file names made safe and distinct from scene names; DOT strings escaped;
// Graphviz run with no name on its command line and stopped when it hangs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/MapFiles.h"
#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MapFileName, StaysInsideTheFolderAndDiffersFromTheOthers) {
    struct Case {
        std::string scene;
        const char* file;
    };
    const Case cases[] = {
        {"episode1", "episode1"},
        {"../../x", "______x"},
        {"/abs/path", "_abs_path"},
        {"..", "__"},
        {".hidden", "_hidden"},
        {"a\\b", "a_b"},
        {"line\nbreak\x01", "line_break_"},
        {"", "scene-7"},
        {"Episode1", "Episode1-7"},  // taken by episode1 on a folder that ignores letter case
        {"episode1", "episode1-7-2"},
        {"episode1-7", "episode1-7-7"},
    };
    std::set<std::string> taken;
    for (const Case& c : cases)
        EXPECT_EQ(runner::MapFileName(c.scene, 7, taken), c.file) << c.scene;
    EXPECT_EQ(runner::MapFileName(std::string(300, 'a'), 7, taken), std::string(200, 'a'));
    // A long name is cut between characters, not inside one.
    std::string accented;
    for (int i = 0; i < 150; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(runner::MapFileName(accented, 7, taken).size(), 200u);
    EXPECT_EQ(runner::MapFileName("x" + accented, 7, taken).size(), 199u);
}

TEST(MapFileName, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempContent dir;
    const fs::path file = dir.root() / "m.dot";
    std::string error;
    ASSERT_TRUE(runner::WriteFileWhole(file, "old", error)) << error;
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_FALSE(runner::WriteFileWhole("/proc/tapeplay-map.dot", "new", error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(runner::WriteFileWhole(file, "new", error)) << error;
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.root()), fs::directory_iterator()), 1);
}

// A copy of the sample story whose build order lists the ferry scene again under other names.
class MapRun : public ::testing::Test {
protected:
    MapRun() {
        fs::copy(TAPEPLAY_TEST_FERRY_DIR, content.root() / "story", fs::copy_options::recursive);
        out = content.root() / "maps";
    }
    nlohmann::json Ferry() const {
        return nlohmann::json::parse(ReadAll(TAPEPLAY_TEST_FERRY_DIR "/scenes/ferry.json"));
    }
    // The build order: the shipped splash and menu, then these scenes.
    void Scenes(const std::vector<nlohmann::json>& scenes) const {
        nlohmann::json order = {{"scenes", {"scenes/splash.json", "scenes/menu.json"}}};
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string file = "scenes/s" + std::to_string(i) + ".json";
            content.Write("story/" + file, scenes[i].dump());
            order["scenes"].push_back(file);
        }
        content.Write("story/build-order.json", order.dump());
    }
    ProgramResult Map(std::vector<std::string> extra, const std::string& path = "") const {
        std::vector<std::string> args = {
            "PATH=" + (path.empty() ? "" : path + ":") + std::getenv("PATH"),
            TAPEPLAY_BIN,
            "--content",
            (content.root() / "story").string(),
            "--clips",
            TAPEPLAY_TEST_CLIPS_DIR,
            "map"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram("/usr/bin/env", args);
    }
    // A `dot` of the test's own, first on the path.
    std::string FakeDot(const std::string& script) const {
        content.Write("bin/dot", "#!/bin/sh\n" + script + "\n");
        fs::permissions(content.root() / "bin/dot", fs::perms::owner_all);
        return (content.root() / "bin").string();
    }
    TempContent content;
    fs::path out;
};

TEST_F(MapRun, SceneNamesBecomeSafeDistinctFilesInsideTheOutFolder) {
    auto named = [&](const std::string& name) {
        auto scene = Ferry();
        scene["name"] = name;
        return scene;
    };
    Scenes({named("../../x"), named("/abs/path"), named("../../x"), named("ferry")});
    const auto r = Map({"--dot-only", "--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(out)) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"______x-4.dot", "______x.dot", "_abs_path.dot",
                                               "ferry.dot"}));
    EXPECT_FALSE(fs::exists(content.root() / "x.dot"));
    EXPECT_FALSE(fs::exists("/abs/path.dot"));
    EXPECT_NE(r.out.find("map: " + (out / "______x-4.dot").string()), std::string::npos) << r.out;
}

TEST_F(MapRun, AControlCharacterInAnAnswerIsEscapedAndDotDrawsIt) {
    auto scene = Ferry();
    const std::string text = "lan\ttern\x01\"\\";
    for (auto& component : scene["objects"].back()["components"])
        if (component["type"] == "StoryController")
            component["questions"].back()["typed"]["accept"][0]["text"] = text;
    Scenes({scene});
    const auto r = Map({"--out", out.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string dot = ReadAll(out / "ferry.dot");
    EXPECT_NE(dot.find(R"(lan\\x09tern\\x01\"\\)"), std::string::npos) << dot;
    const std::string svg = ReadAll(out / "ferry.svg");
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    for (char c : dot + svg)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

// Whatever fails, the run says so, lists no map it did not write and leaves the old one whole.
TEST_F(MapRun, AFailureIsReportedWithANonZeroExitAndTheOldMapStays) {
    Scenes({Ferry()});
    ASSERT_EQ(Map({"--out", out.string()}).exitCode, 0);
    const std::string oldDot = ReadAll(out / "ferry.dot");
    const std::string oldSvg = ReadAll(out / "ferry.svg");
    ASSERT_NE(oldSvg.find("</svg>"), std::string::npos);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string script;  // of a stand-in dot; empty: Graphviz's own
        std::string said;
    };
    const std::vector<Case> cases = {
        {"an out folder no file can be made in",
         {"--out", "/proc"},
         "",
         "tapeplay: /proc/ferry.dot: cannot write the map: "},
        {"a dot that fails",
         {"--out", out.string()},
         "echo 'Error: out of luck' >&2; exit 1",
         "tapeplay: dot could not draw " + (out / "ferry.dot").string() + ": Error: out of luck"},
        {"a dot that hangs",
         {"--dot-timeout", "1", "--out", out.string()},
         "printf '<svg' ; sleep 60 & sleep 60",
         "tapeplay: dot did not finish drawing " + (out / "ferry.dot").string() +
             " within 1 s and was stopped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = Map(c.args, c.script.empty() ? "" : FakeDot(c.script));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(ReadAll(out / "ferry.svg"), oldSvg);
        EXPECT_EQ(ReadAll(out / "ferry.dot"), oldDot);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(out)) left.push_back(e.path().filename());
        EXPECT_EQ(left.size(), 2u) << "a temporary file stayed";
    }
}

// A folder named like an option reaches dot as no option: dot reads and writes through its
// standard streams.
TEST_F(MapRun, AnOutFolderNamedLikeAnOptionIsDrawn) {
    Scenes({Ferry()});
    const std::string args =
        FakeDot("for a in \"$@\"; do echo \"$a\" >> \"" + (content.root() / "args").string() +
                "\"; done; exec /usr/bin/dot \"$@\"");
    const auto r = Map({"--out", (content.root() / "-Tpng").string()}, args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadAll(content.root() / "args"), "-Tsvg\n");
    EXPECT_NE(ReadAll(content.root() / "-Tpng" / "ferry.svg").find("</svg>"), std::string::npos);
}

}  // namespace
}  // namespace tp::testing
