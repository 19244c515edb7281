// The player as users run it: options, play scripts, the trace, exit codes and lint.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/e2e/RunProgram.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Every line the player writes on stderr names it, as command-line tools do.
void ExpectEveryLineNamesThePlayer(const std::string& err) {
    // Text that is empty passes, since the loop then has nothing to check; a blank line between
    // others fails. The newline at the end of the text does not count as one more line.
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("tapeplay: ", 0), 0u) << line;
}

// Gives each test its own folder with two scenes that load without problems; a test changes files
// there before it starts the player.
class Player : public ::testing::Test {
protected:
    Player() {
        content.Write("build-order.json", R"({"scenes": ["scenes/a.json", "scenes/b.json"]})");
        // The scene holds the targets of the scripts: Go can be clicked, Hidden is an inactive
        // button, and Panel is a text field and no button. No c.mp4 is written here, so the clip's
        // end comes from its declared length of 1 second.
        content.Write("scenes/a.json", R"({"name": "first", "objects": [
          {"name": "Clip", "components": [{"type": "VideoPlayer", "clip": "c.mp4", "length": 1, "playOnAwake": true}]},
          {"name": "Menu", "children": [
            {"name": "Go", "components": [{"type": "Button", "onClick": [{"target": "Menu/Panel", "op": "SetText", "arg": "x"}]}]},
            {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
            {"name": "Panel", "components": [{"type": "InputField"}]}]}]})");
        content.Write("scenes/b.json", R"({"name": "second", "objects": []})");
    }
    ProgramResult Play(const std::string& script, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless",
                                         "--script",
                                         "-",
                                         "--content",
                                         content.root().string(),
                                         "--clips",
                                         content.root().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProgram(PlayerPath(), args, script);
    }
    TempContent content;
};

TEST_F(Player, PlaysAScriptAndPrintsTheTrace) {
    // The clip starts at 0 and ends at 1, inside the wait of 1.5 seconds, so its end is in the
    // trace. Panel is active from the start, so the last command has nothing to wait for, and the
    // click adds no line.
    auto r = Play("wait 1.5\nclick Go\nwait-until active Panel 1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "0.000 play Clip\n"
              "0.000 scene 0 first\n"
              "1.000 end Clip\n");
}

TEST_F(Player, FailingCommandsNameTheScriptLine) {
    // The `-` in the expected errors is the script's name, standard input, and the number after it
    // is the line counted from 1: 'wait 1' passes and the command below it fails at -:2.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1\nclick Nowhere\n", "tapeplay: -:2: no object matches 'Nowhere'"},
        {"click Hidden\n", "tapeplay: -:1: the button 'Menu/Hidden' is not active"},
        {"click Panel\n", "tapeplay: -:1: 'Menu/Panel' is not a button"},
        {"type Go \"a\"\n", "tapeplay: -:1: no text field matches 'Go'"},
        {"wait-until active Hidden 0.5\n",
         "tapeplay: -:1: 'Hidden' did not become active within 0.5 seconds"},
        {"wait 1\nfly away\n", "tapeplay: -:2: unknown command 'fly'"},
        {"key Escape\n", "tapeplay: -:1: key needs a renderer: run with --render"},
        {"key\n", "tapeplay: -:1: key needs a key name"},
    };
    for (const auto& c : cases) {
        auto r = Play(c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << "\n" << r.err;
        ExpectEveryLineNamesThePlayer(r.err);
    }
}

TEST_F(Player, AUsageErrorIsOneLinePointingToTheHelpAndExitsTwo) {
    // The rows cover an unknown option, a bad and an empty value, options that are not enough on
    // their own, and `lint` and `map` put together in either order, also with an option between
    // them.
    const std::vector<std::vector<std::string>> cases = {
        {"--frobnicate"}, {"--seed", "x"}, {"--seed", ""},
        {"--headless"},   {"--render"},    {"lint", "--nope"},
        {"map", "lint"},  {"lint", "map"}, {"map", "--dot-only", "lint"}};
    for (const auto& args : cases) {
        auto r = RunProgram(PlayerPath(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const std::string tail = "; see tapeplay --help\n";
        // The length is compared first because a shorter text would make the subtraction wrap
        // round, and substr would throw instead of letting the check fail. With the newline count
        // of 1 above, this means the whole message is a single line that ends with the pointer to
        // the help.
        EXPECT_TRUE(r.err.size() > tail.size() && r.err.substr(r.err.size() - tail.size()) == tail)
            << r.err;
        ExpectEveryLineNamesThePlayer(r.err);
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Player, HelpShowsNoMachinePathAndVersionNamesTheProgram) {
    auto help = RunProgram(PlayerPath(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    // The two macros are the source and build folders of the machine that built the tests; a
    // default path printed in the help would show up here.
    EXPECT_EQ(help.out.find(TAPEPLAY_SOURCE_DIR), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find(TAPEPLAY_BINARY_DIR), std::string::npos) << help.out;
    auto version = RunProgram(PlayerPath(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "tapeplay " TAPEPLAY_VERSION "\n");
}

TEST_F(Player, WithNoDisplayTheWindowIsOneLineAndExitOne) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // The values are copied because changing the environment may invalidate the pointers from
    // getenv. After this, the pointers only tell whether a variable was set.
    const std::string savedDisplay = display ? display : "", savedWayland = wayland ? wayland : "";
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    auto r = RunProgram(PlayerPath(),
                        {"--content", content.root().string(), "--clips", content.root().string()});
    // The environment belongs to the whole test process, so it is put back for the tests that
    // follow. A variable that was not set stays unset rather than becoming empty.
    if (display) ::setenv("DISPLAY", savedDisplay.c_str(), 1);
    if (wayland) ::setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    ExpectEveryLineNamesThePlayer(r.err);
}

TEST_F(Player, ABrokenSceneStopsTheStartWithItsPlace) {
    content.Write(
        "scenes/b.json",
        R"({"name": "second", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    // The fault is in the second scene, which a one-second run of the first would not reach. The
    // run still fails, and the empty output shows that no scene started to play.
    auto r = Play("wait 1\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("b.json: /objects/0/components/0/type: unknown component type 'Nope'"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// A scene file that cannot be read is named with its place in the build order, by play and lint.
TEST_F(Player, AnUnreadableSceneIsNamedWithItsPlaceInTheBuildOrder) {
    // Three entries: a readable file, a missing file and a folder. The places count from 0, so the
    // missing file is at /scenes/1 and the folder at /scenes/2.
    content.Write("build-order.json",
                  R"({"scenes": ["scenes/a.json", "scenes/gone.json", "scenes"]})");
    const std::string order = (content.root() / "build-order.json").string();
    const std::string gone = (content.root() / "scenes/gone.json").string() +
                             ": cannot open the file: No such file or directory (listed in " +
                             order + " at /scenes/1)";
    const std::string folder = (content.root() / "scenes").string() +
                               ": is a directory, not a file (listed in " + order +
                               " at /scenes/2)";
    auto play = Play("wait 1\n");
    EXPECT_EQ(play.exitCode, 1);
    // Both bad entries must be reported in one run, not only the first. Play writes them to stderr
    // behind the player's name, while lint writes the same text to stdout without it.
    EXPECT_NE(play.err.find("tapeplay: " + gone + "\n"), std::string::npos) << play.err;
    EXPECT_NE(play.err.find("tapeplay: " + folder + "\n"), std::string::npos) << play.err;
    auto lint = RunProgram(PlayerPath(), {"lint", "--content", content.root().string(), "--clips",
                                          content.root().string()});
    EXPECT_EQ(lint.exitCode, 1);
    EXPECT_NE(lint.out.find(gone + "\n"), std::string::npos) << lint.out;
    EXPECT_NE(lint.out.find(folder + "\n"), std::string::npos) << lint.out;
}

// Input that cannot be read whole is an error naming it, never an empty file and a success.
TEST_F(Player, UnreadableInputIsAnErrorNamingIt) {
    const std::string dir = content.root().string();
    // `dir`, an existing folder, serves as the path that is not a file. The row with `true` starts
    // the player with standard input closed, which differs from an empty script.
    const struct {
        const char* what;
        std::vector<std::string> args;
        ProgramStreams streams;
        std::string error;
    } cases[] = {
        {"secrets folder", {"--script", "-", "--secrets", dir}, {}, dir + ": is a directory"},
        {"endless secrets",
         {"--script", "-", "--secrets", "/dev/zero"},
         {},
         "/dev/zero: is larger than 65536 bytes (64 KiB), the limit of a settings file"},
        {"script folder",
         {"--script", dir},
         {},
         dir + ": cannot read the play script: is a directory"},
        {"closed stdin",
         {"--script", "-"},
         {true, "", ""},
         "standard input: cannot read the play script"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--content", dir, "--clips", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProgram(PlayerPath(), args, "wait 1\n", c.streams);
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.err;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.what;
    }
}

// An endless or huge input stops at the limit of its kind, with an error naming the file and
// the limit, rather than growing to gigabytes.
TEST_F(Player, EndlessOrHugeInputStopsAtItsLimit) {
    const std::string dir = content.root().string();
    const std::string huge = dir + "/huge.play";
    // resize_file needs a file that exists, so an empty one is made first. 300u << 20 is 314572800
    // bytes, well over the script limit of 33554432.
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 300u << 20);  // sparse: no disk used
    const std::string script = " the limit of a play script";
    const std::string content32 =
        "is larger than 67108864 bytes (64 MiB), the limit of a content file";
    const struct {
        std::vector<std::string> args;
        std::string stdinFile;
        std::string error;
    } cases[] = {
        {{"--headless", "--script", "/dev/zero"},
         "",
         "/dev/zero: cannot read the play script: is larger than 33554432 bytes (32 MiB)," +
             script},
        {{"--headless", "--script", "-"},
         "/dev/zero",
         "standard input: cannot read the play script"},
        {{"--headless", "--script", huge}, "", huge + ": cannot read the play script: is larger"},
        {{"--headless", "--script", "-", "--scene", "/dev/zero"}, "", "/dev/zero: " + content32},
        {{"--headless", "--script", "-", "--ads-config", "/dev/zero"},
         "",
         "/dev/zero: is larger than 1048576 bytes (1 MiB), the limit of an ad config"},
        {{"map", "--answers", "/dev/zero", "--out", dir + "/maps"},
         "",
         "/dev/zero: is larger than 1048576 bytes (1 MiB), the limit of a file of answers"},
        {{"lint", "/dev/zero"}, "", "/dev/zero: " + content32},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The folder options are added at the end so that `map` and `lint` stay the first
        // argument.
        for (const auto& a : {"--content", dir.c_str(), "--clips", dir.c_str()}) args.push_back(a);
        ProgramStreams streams;
        streams.stdinFile = c.stdinFile;
        // With a file as standard input there is no script to feed, and the empty input makes
        // RunProgram close the pipe at once.
        auto r = RunProgram(PlayerPath(), args, c.stdinFile.empty() ? "wait 1\n" : "", streams);
        EXPECT_EQ(r.exitCode, 1) << c.args[0] << " " << c.args.back() << "\n" << r.err;
        EXPECT_NE((r.out + r.err).find(c.error), std::string::npos) << r.out << r.err;
    }
}

// Output that does not reach its reader (a full disk) fails the run.
TEST_F(Player, AFullDiskIsAFailedRun) {
    const std::string dir = content.root().string();
    ProgramStreams full;
    // /dev/full opens normally but a write to it fails as on a full disk. The script alone would
    // succeed, so the exit code 1 comes from the lost trace, and the error has to use stderr.
    full.stdoutFile = "/dev/full";
    auto trace =
        RunProgram(PlayerPath(), {"--headless", "--script", "-", "--content", dir, "--clips", dir},
                   "wait 1\n", full);
    EXPECT_EQ(trace.exitCode, 1);
    EXPECT_NE(trace.err.find("cannot write the trace to standard output"), std::string::npos)
        << trace.err;
    auto lint = RunProgram(PlayerPath(), {"lint", "--content", dir, "--clips", dir}, "", full);
    EXPECT_EQ(lint.exitCode, 1);
    EXPECT_NE(lint.err.find("cannot write the lint report"), std::string::npos) << lint.err;
}

TEST_F(Player, LintReportsEveryProblemAndExitsOne) {
    // The run before the bad files are added proves that the problems counted below come from
    // those files.
    auto clean = RunProgram(PlayerPath(), {"lint", "--content", content.root().string(), "--clips",
                                           content.root().string()});
    EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
    // c.json is not in the build order, yet lint checks it. Its clip has no declared length and no
    // file, and its button asks for an operation that V does not have.
    content.Write("scenes/c.json", R"({"name": "third", "objects": [
      {"name": "V", "components": [{"type": "VideoPlayer", "clip": "missing.mp4"}]},
      {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "V", "op": "Fly"}]}]}]})");
    // The cue starts at 2 seconds and ends at 1, and its times are on the third line of the file,
    // hence c.vtt:3.
    content.Write("c.vtt", "WEBVTT\n\n00:02.000 --> 00:01.000\nbackwards\n");
    auto r = RunProgram(PlayerPath(), {"lint", "--content", content.root().string(), "--clips",
                                       content.root().string()});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("c.json: V: the clip file"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("c.json: /objects/1/components/0/onClick/0/op: the object 'V' has no "
                         "component with an operation named 'Fly'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("c.vtt:3: a cue must end after it starts"), std::string::npos) << r.out;
    // The problems and their count come on the same stream, in that order.
    EXPECT_NE(r.out.find("lint: 3 problems\n"), std::string::npos) << r.out;
    // The count line is 17 characters long with its newline, so this compares the very end of the
    // output.
    EXPECT_EQ(r.out.substr(r.out.size() - 17), "lint: 3 problems\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(Player, LintListsEachClipWithTheSizeItIsShownAt) {
    if (std::system("ffmpeg -version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "ffmpeg tool not found";
    // Pixels twice as wide as high: 320x240 stored, 640x240 shown.
    const std::string clip = (content.root() / "c.mp4").string();
    const std::string make =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i "
        "testsrc2=size=320x240:rate=10:duration=0.5 -vf setsar=2 -c:v libx264 '" +
        clip + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    auto r = RunProgram(PlayerPath(), {"lint", "--list-clips", "--content", content.root().string(),
                                       "--clips", content.root().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The scene declares a length of 1 second, but the list gives the 0.500 seconds of the file
    // itself.
    EXPECT_EQ(r.out, "c.mp4: 0.500 s, shown at 640x240\nlint: no problems\n");
}

}  // namespace
}  // namespace tp::testing
