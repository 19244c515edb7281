// The remembered settings and progress: a round trip through the config folder, the atomic
// write, a broken file set aside, and where the folder is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/PlayerProfile.h"
#include "tests/support/EngineFixture.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

PlayerProfile InFolder(const fs::path& folder) {
    return PlayerProfile(std::make_unique<ConfigFolderStorage>(folder));
}

TEST(PlayerProfile, DefaultsThenEveryChangeSurvivesARestart) {
    testing::TempContent dir;
    const fs::path folder = dir.root() / "config" / "tapeplay";  // made on the first write
    {
        auto p = InFolder(folder);
        EXPECT_EQ(p.volume(), 1.0f);
        EXPECT_FALSE(p.muted());
        EXPECT_TRUE(p.subtitles());
        EXPECT_FALSE(p.fullscreen());
        EXPECT_FALSE(p.finished("episode2"));
        EXPECT_FALSE(fs::exists(folder));  // reading writes nothing
        p.SetVolume(0.8f);
        p.SetMuted(true);
        p.SetSubtitles(false);
        p.SetFullscreen(true);
        p.MarkFinished("episode2");
        p.MarkFinished("episode2");
    }
    auto again = InFolder(folder);
    EXPECT_FLOAT_EQ(again.volume(), 0.8f);
    EXPECT_TRUE(again.muted());
    EXPECT_FALSE(again.subtitles());
    EXPECT_TRUE(again.fullscreen());
    EXPECT_TRUE(again.finished("episode2"));
    EXPECT_FALSE(again.finished("episode1"));
    const auto doc = nlohmann::json::parse(ReadFile(folder / "profile.json"));
    EXPECT_EQ(doc["volume"], 0.8);
    EXPECT_EQ(doc["finished"], nlohmann::json::array({"episode2"}));
}

TEST(PlayerProfile, AWriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    testing::TempContent dir;
    dir.Write("profile.json", R"({"volume": 0.5, "from a later version": [1, 2]})");
    struct stat before {};
    ASSERT_EQ(::stat((dir.root() / "profile.json").c_str(), &before), 0);
    auto p = InFolder(dir.root());
    p.SetMuted(true);
    struct stat after {};
    ASSERT_EQ(::stat((dir.root() / "profile.json").c_str(), &after), 0);
    // A new file renamed into place, never the old one rewritten where a crash could cut it.
    EXPECT_NE(before.st_ino, after.st_ino);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.root()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"profile.json"});
    const auto doc = nlohmann::json::parse(ReadFile(dir.root() / "profile.json"));
    EXPECT_EQ(doc["from a later version"], nlohmann::json::array({1, 2}));  // kept as it was
    EXPECT_EQ(doc["volume"], 0.5);
    EXPECT_EQ(doc["muted"], true);
}

TEST(PlayerProfile, AFileThatDoesNotParseIsSetAsideWithOneWarning) {
    const std::pair<const char*, const char*> cases[] = {{"half written", R"({"volume": 0.)"},
                                                         {"not an object", "[1, 2]"},
                                                         {"binary", "\x01\xff\xfe"}};
    for (const auto& [name, text] : cases) {
        testing::TempContent dir;
        dir.Write("profile.json", text);
        dir.Write("profile.json.broken", "an earlier broken file");
        LogCapture log;
        auto p = InFolder(dir.root());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].text.find("profile.json.broken-2"), std::string::npos)
            << log.lines[0].text;
        EXPECT_EQ(p.volume(), 1.0f) << name;
        EXPECT_EQ(ReadFile(dir.root() / "profile.json.broken-2"), text) << name;
        EXPECT_EQ(ReadFile(dir.root() / "profile.json.broken"), "an earlier broken file");
        EXPECT_FALSE(fs::exists(dir.root() / "profile.json")) << name;
        p.SetMuted(true);
        EXPECT_TRUE(InFolder(dir.root()).muted()) << name;
    }
}

TEST(PlayerProfile, FieldsOfTheWrongKindReadAsTheDefaults) {
    MemoryStorage* memory = nullptr;
    auto storage = std::make_unique<MemoryStorage>(R"({"volume": "loud", "muted": 1, "volume2": 3,
        "finished": "episode1", "subtitles": null})");
    memory = storage.get();
    PlayerProfile p(std::move(storage));
    EXPECT_EQ(p.volume(), 1.0f);
    EXPECT_FALSE(p.muted());
    EXPECT_TRUE(p.subtitles());
    EXPECT_FALSE(p.finished("episode1"));
    p.MarkFinished("episode1");
    EXPECT_TRUE(p.finished("episode1"));
    EXPECT_NE(memory->text()->find("\"volume2\": 3"), std::string::npos);
}

TEST(PlayerProfile, AFileThatCannotBeReadIsNeitherReadNorOverwritten) {
    testing::TempContent dir;
    fs::create_directories(dir.root() / "profile.json");  // a folder where the file should be
    LogCapture log;
    auto p = InFolder(dir.root());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    p.SetMuted(true);
    EXPECT_TRUE(p.muted());
    EXPECT_TRUE(fs::is_directory(dir.root() / "profile.json"));
}

TEST(PlayerProfile, AFailedWriteIsAWarningAndTheRunGoesOn) {
    testing::TempContent dir;
    dir.Write("blocker", "a file where the folder should be");
    LogCapture log;
    auto p = InFolder(dir.root() / "blocker" / "tapeplay");
    p.SetVolume(0.3f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(p.volume(), 0.3f);
}

TEST(UserConfigFolder, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {{"/x/cfg", "/h", "/x/cfg/tapeplay"},
                          {"relative/cfg", "/h", "/h/.config/tapeplay"},
                          {"", "/h", "/h/.config/tapeplay"},
                          {nullptr, "/h", "/h/.config/tapeplay"},
                          {nullptr, nullptr, ""}};
    for (const auto& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(UserConfigFolder(), fs::path(c.folder)) << (c.xdg ? c.xdg : "(unset)");
    }
    oldXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace tp
