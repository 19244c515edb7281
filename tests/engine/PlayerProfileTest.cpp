// The remembered settings and progress: a round trip through the config folder, the atomic
// write, two players on one folder, links and leftovers, a broken file set aside, and where the
// folder is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/PlayerProfile.h"
#include "tests/support/EngineFixture.h"

namespace tp {
namespace {

namespace fs = std::filesystem;

// Checks that a player's settings and finished episodes outlive the PlayerProfile that set them. A
// profile owns its storage: ConfigFolderStorage on a temporary folder, or MemoryStorage where only
// the text matters. Many tests change one profile, then open another on the same folder or compare
// the stored bytes, so they judge what was saved and not what the first object remembers. Setters
// are expected to save at once, while opening a healthy profile writes nothing. The last test
// changes environment variables of the whole process and puts them back.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each call builds its own storage, so two profiles on one folder have only the files in common.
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
        // Marked twice on purpose: the array compared at the end must hold episode2 once.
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
    // 0.8f widened to a double is about 0.800000012, which is not equal to 0.8, so this holds only
    // if the file has the short decimal.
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
    // Compares the whole folder, so any helper file left beside the profile fails the test.
    EXPECT_EQ(names, std::vector<std::string>{"profile.json"});
    const auto doc = nlohmann::json::parse(ReadFile(dir.root() / "profile.json"));
    EXPECT_EQ(doc["from a later version"], nlohmann::json::array({1, 2}));  // kept as it was
    EXPECT_EQ(doc["volume"], 0.5);
    EXPECT_EQ(doc["muted"], true);
}

TEST(PlayerProfile, AFileThatDoesNotParseIsSetAsideWithOneWarning) {
    // A text cut short, valid JSON of the wrong kind, and bytes that are no text at all.
    const std::pair<const char*, const char*> cases[] = {{"half written", R"({"volume": 0.)"},
                                                         {"not an object", "[1, 2]"},
                                                         {"binary", "\x01\xff\xfe"}};
    for (const auto& [name, text] : cases) {
        testing::TempContent dir;
        dir.Write("profile.json", text);
        // The first name for a broken file is already taken, so the new one must become
        // profile.json.broken-2 and leave this one alone.
        dir.Write("profile.json.broken", "an earlier broken file");
        // Has to exist before the profile, because the warning comes while the profile is being
        // opened.
        LogCapture log;
        auto p = InFolder(dir.root());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
        ASSERT_FALSE(log.lines.empty());
        EXPECT_NE(log.lines[0].text.find("profile.json.broken-2"), std::string::npos)
            << log.lines[0].text;
        EXPECT_EQ(p.volume(), 1.0f) << name;
        EXPECT_EQ(ReadFile(dir.root() / "profile.json.broken-2"), text) << name;
        EXPECT_EQ(ReadFile(dir.root() / "profile.json.broken"), "an earlier broken file");
        // The broken file is moved, not copied, which leaves the name free for the next save.
        EXPECT_FALSE(fs::exists(dir.root() / "profile.json")) << name;
        p.SetMuted(true);
        EXPECT_TRUE(InFolder(dir.root()).muted()) << name;
    }
}

// A text nested past the reader's limit, or too large, is no profile: set aside, and the next
// save writes one small line.
TEST(PlayerProfile, DeepOrHugeTextIsSetAsideAndSavesStayCompact) {
    // The deep text has 100000 nested arrays. The huge one is 9 bytes over the limit: the filler
    // alone fills it, and the braces, key and quotes come on top.
    const std::pair<const char*, std::string> cases[] = {
        {"deep", "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
        {"huge", "{\"x\": \"" + std::string(kProfileLimit.bytes, 'a') + "\"}"}};
    for (const auto& [name, text] : cases) {
        MemoryStorage* memory = nullptr;
        auto storage = std::make_unique<MemoryStorage>(text);
        // Taken before the move hands the storage to the profile; the pointer is good only while
        // that profile lives.
        memory = storage.get();
        LogCapture log;
        PlayerProfile p(std::move(storage));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << name;
        EXPECT_EQ(memory->setAside(), text) << name;
        p.SetMuted(true);
        ASSERT_TRUE(memory->text()) << name;
        // Only the changed field is written. Defaults stay out of the file, and nothing of the
        // text set aside returns.
        EXPECT_EQ(*memory->text(), "{\"muted\":true}\n") << name;
    }
}

TEST(PlayerProfile, NestingWithinTheLimitIsKeptOnOneLine) {
    std::string nested = "1";
    // The loop wraps kMaxJsonDepth - 1 arrays and the object around them adds the last level, so
    // the text sits exactly at the limit. With a limit of 4 it would be three arrays in one
    // object.
    for (int i = 0; i < kMaxJsonDepth - 1; ++i) nested = "[" + nested + "]";
    const std::string text = "{\n  \"later\": " + nested + "\n}\n";
    MemoryStorage* memory = nullptr;
    auto storage = std::make_unique<MemoryStorage>(text);
    memory = storage.get();
    PlayerProfile p(std::move(storage));
    p.SetVolume(0.5f);
    EXPECT_EQ(*memory->text(), "{\"later\":" + nested + ",\"volume\":0.5}\n");
}

// Each save changes only what this player changed, on the file as it is at that moment.
TEST(PlayerProfile, TwoPlayersOnOneFolderKeepEachOthersSaves) {
    testing::TempContent dir;
    dir.Write("profile.json", R"({"volume": 0.5})");
    auto first = InFolder(dir.root());
    // Both are opened before either saves, so each starts with volume 0.5 and nothing finished. A
    // save that wrote out all a profile holds would undo the other's changes.
    auto second = InFolder(dir.root());
    first.MarkFinished("episode1");
    second.SetMuted(true);
    second.SetVolume(0.7f);
    first.MarkFinished("episode2");
    EXPECT_TRUE(second.finished("episode1"));  // read with its own save
    // The first profile picked this up when it saved episode2, after the second had saved its
    // mute.
    EXPECT_TRUE(first.muted());
    auto later = InFolder(dir.root());
    EXPECT_TRUE(later.finished("episode1"));
    EXPECT_TRUE(later.finished("episode2"));
    EXPECT_TRUE(later.muted());
    // The first profile's last save came after this volume was set, and must not bring back the
    // 0.5 it read at the start.
    EXPECT_FLOAT_EQ(later.volume(), 0.7f);
}

// Saves at the same moment take turns: none is lost between another's read and write.
TEST(PlayerProfile, SavesAtTheSameMomentTakeTurns) {
    testing::TempContent dir;
    constexpr int kEach = 40;
    // Each thread opens a profile of its own, so the turns have to be taken through the folder and
    // not through a shared object.
    auto play = [&](const char* who) {
        auto p = InFolder(dir.root());
        // The names are a0 to a39 and b0 to b39, with no overlap, so a lost save shows as a
        // missing name.
        for (int i = 0; i < kEach; ++i) p.MarkFinished(who + std::to_string(i));
    };
    std::thread a(play, "a"), b(play, "b");
    a.join();
    b.join();
    auto later = InFolder(dir.root());
    int finished = 0;
    // Each answer adds 0 or 1, so 2 * 40 = 80 means that no save was lost.
    for (int i = 0; i < kEach; ++i)
        finished +=
            later.finished("a" + std::to_string(i)) + later.finished("b" + std::to_string(i));
    EXPECT_EQ(finished, 2 * kEach);
}

// A profile kept elsewhere (a synced folder, say) through a link stays there, link and all.
TEST(PlayerProfile, ALinkedFileIsSavedWhereItPoints) {
    testing::TempContent dir;
    dir.Write("synced/profile.json", R"({"volume": 0.25})");
    fs::create_directories(dir.root() / "config");
    const fs::path link = dir.root() / "config" / "profile.json";
    // A relative target is resolved from the link's own folder, so from config it leads to synced
    // beside it.
    fs::create_symlink("../synced/profile.json", link);
    {
        auto p = InFolder(dir.root() / "config");
        EXPECT_FLOAT_EQ(p.volume(), 0.25f);
        p.SetMuted(true);
    }
    // Renaming a new file onto the link's path would put a plain file in the link's place; the
    // rename has to happen at the target.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(dir.root() / "synced" / "profile.json"),
              "{\"muted\":true,\"volume\":0.25}\n");
    EXPECT_EQ(fs::directory_iterator(dir.root() / "config")->path(), link);  // nothing beside it

    // A broken file behind the link is set aside where it is, and the link kept for the next.
    dir.Write("synced/profile.json", "{broken");
    LogCapture log;
    auto p = InFolder(dir.root() / "config");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    p.SetSubtitles(false);
    EXPECT_TRUE(fs::is_symlink(link));
    // No number is added here, since no earlier broken file holds the name in this folder.
    EXPECT_EQ(ReadFile(dir.root() / "synced" / "profile.json.broken"), "{broken");
    // The muted and volume values saved before are gone: the broken text replaced them, and the
    // profile began again from the defaults.
    EXPECT_EQ(ReadFile(dir.root() / "synced" / "profile.json"), "{\"subtitles\":false}\n");

    // A link to a file not made yet makes it there.
    fs::create_directories(dir.root() / "fresh");
    // The target does not exist yet, so the link dangles until the save. A check that follows
    // links would report no file at all.
    fs::create_symlink("../synced/fresh.json", dir.root() / "fresh" / "profile.json");
    InFolder(dir.root() / "fresh").SetMuted(true);
    EXPECT_TRUE(fs::is_symlink(dir.root() / "fresh" / "profile.json"));
    EXPECT_EQ(ReadFile(dir.root() / "synced" / "fresh.json"), "{\"muted\":true}\n");
}

TEST(PlayerProfile, TemporaryFilesOfACutSaveAreRemovedOnTheNext) {
    testing::TempContent dir;
    dir.Write(".profile.json.Ab3dE9", "{\"muted\": tr");  // a killed save's
    // Shares the prefix of a temporary file but not its six-character ending, so the clean-up must
    // match more than the prefix.
    dir.Write(".profile.json.old", "not ours");
    dir.Write("notes.txt", "the player's");
    auto p = InFolder(dir.root());
    EXPECT_TRUE(fs::exists(dir.root() / ".profile.json.Ab3dE9"));  // reading removes nothing
    p.SetMuted(true);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.root()))
        names.push_back(e.path().filename().string());
    // A directory is listed in no set order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".profile.json.old", "notes.txt", "profile.json"}));
}

TEST(PlayerProfile, FieldsOfTheWrongKindReadAsTheDefaults) {
    MemoryStorage* memory = nullptr;
    // Each known field holds a value of the wrong kind, and volume2 is a key the profile does not
    // know.
    auto storage = std::make_unique<MemoryStorage>(R"({"volume": "loud", "muted": 1, "volume2": 3,
        "finished": "episode1", "subtitles": null})");
    memory = storage.get();
    PlayerProfile p(std::move(storage));
    EXPECT_EQ(p.volume(), 1.0f);
    // The number 1 is not taken for true.
    EXPECT_FALSE(p.muted());
    EXPECT_TRUE(p.subtitles());
    // The string equals the episode's name, yet only an array counts as a list of finished
    // episodes.
    EXPECT_FALSE(p.finished("episode1"));
    p.MarkFinished("episode1");
    // Marking must replace the stray string with a proper list, while the unknown volume2 is kept.
    EXPECT_TRUE(p.finished("episode1"));
    EXPECT_NE(memory->text()->find("\"volume2\":3"), std::string::npos);
}

TEST(PlayerProfile, AFileThatCannotBeReadIsNeitherReadNorOverwritten) {
    for (const char* kind : {"folder", "too large"}) {
        testing::TempContent dir;
        const fs::path file = dir.root() / "profile.json";
        if (std::string(kind) == "folder") {
            fs::create_directories(file);  // a folder where the file should be
        } else {
            dir.Write("profile.json", "{}");
            // Growing the file fills it with zero bytes and makes it one byte larger than the
            // limit.
            fs::resize_file(file, kProfileLimit.bytes + 1);
        }
        LogCapture log;
        auto p = InFolder(dir.root());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << kind;
        p.SetMuted(true);
        // The change still holds for this run, although it cannot be saved.
        EXPECT_TRUE(p.muted());
        // Still the one warning from opening: the save that is held back adds none.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << kind;
        EXPECT_EQ(fs::is_directory(file), std::string(kind) == "folder");
        if (std::string(kind) == "too large") {
            // An unchanged size shows that the save did not replace the file.
            EXPECT_EQ(fs::file_size(file), kProfileLimit.bytes + 1);
            ASSERT_FALSE(log.lines.empty());
            EXPECT_NE(log.lines[0].text.find("profile.json: is larger than 1048576 bytes (1 MiB), "
                                             "the limit of a profile"),
                      std::string::npos)
                << log.lines[0].text;
        }
    }
}

TEST(PlayerProfile, AFailedWriteIsAWarningAndTheRunGoesOn) {
    testing::TempContent dir;
    // A plain file as a parent in the path makes it impossible to create the folder, whatever the
    // user's rights.
    dir.Write("blocker", "a file where the folder should be");
    LogCapture log;
    auto p = InFolder(dir.root() / "blocker" / "tapeplay");
    p.SetVolume(0.3f);
    // Counts opening and saving together: the missing profile itself is no cause for a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FLOAT_EQ(p.volume(), 0.3f);
}

TEST(UserConfigFolder, XdgConfigHomeWhenAbsoluteElseHomeConfig) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied before the first setenv, which may invalidate the text that getenv returned.
    // Afterwards the old pointers are only compared with null.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* xdg;  // null: unset
        const char* home;
        const char* folder;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset. A relative HOME is refused too, which
    // leaves no folder at all.
    const Case cases[] = {{"/x/cfg", "/h", "/x/cfg/tapeplay"},
                          {"relative/cfg", "/h", "/h/.config/tapeplay"},
                          {"", "/h", "/h/.config/tapeplay"},
                          {nullptr, "/h", "/h/.config/tapeplay"},
                          {nullptr, nullptr, ""},
                          {"relative/cfg", "relative/home", ""}};
    for (const auto& c : cases) {
        c.xdg ? ::setenv("XDG_CONFIG_HOME", c.xdg, 1) : ::unsetenv("XDG_CONFIG_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(UserConfigFolder(), fs::path(c.folder)) << (c.xdg ? c.xdg : "(unset)");
        // Said once to the player, rather than forgetting everything silently.
        EXPECT_EQ(NoUserConfigFolderWarning().empty(), *c.folder != '\0');
    }
    // A variable that was unset is unset again, not left behind as an empty string.
    oldXdg ? ::setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    oldHome ? ::setenv("HOME", savedHome.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace tp
