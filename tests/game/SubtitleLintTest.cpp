// Lint of the subtitle files beside the clips: a cue too long to show whole, and a NAME.vtt that
// is no file to read.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/Lint.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

namespace fs = std::filesystem;

// Lint's lines about subtitle files, for a scene playing c.mp4.
std::vector<std::string> SubtitleLines(const TempContent& content) {
    content.Write("scene.json", R"({"name": "s", "objects": [
      {"name": "V", "components": [{"type": "VideoPlayer", "clip": "c.mp4", "length": 1}]}]})");
    // Content and clips share one folder, so a c.vtt written at its root lies beside the clip the
    // scene names. No c.mp4 is created, which is why the result keeps just the lines that mention
    // a .vtt.
    runner::GameOptions options;
    options.contentDir = content.root().string();
    options.clipsDir = content.root().string();
    std::ostringstream out;
    runner::Lint(options, {(content.root() / "scene.json").string()}, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        if (line.find(".vtt") != std::string::npos) lines.push_back(line);
    return lines;
}

// Gives 5n - 1 characters for n above zero: 99 for 20 words, 4999 for 1000. Zero gives an empty
// string.
std::string Words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += i == 0 ? "word" : " word";
    return s;
}

TEST(SubtitleLint, ACueTooLongForTwoLinesIsNotedAtItsLine) {
    TempContent content;
    content.Write("c.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\n" + Words(20) +
                               "\n\n00:01.000 --> 00:02.000\n" + Words(1000) + "\n");
    const std::string file = (content.root() / "c.vtt").string();
    EXPECT_EQ(SubtitleLines(content),
              std::vector<std::string>{
                  file + ":6: the cue is too long for the two lines a subtitle has "
                         "on screen: its end is cut off; split it into shorter cues"});
}

TEST(SubtitleLint, ANameOfTheClipsSubtitlesThatIsNoFileIsNoted) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& vtt);
        const char* why;
    };
    // The makers capture nothing, so they convert to the plain function pointer in Case. The
    // link's target, gone.vtt, is not created.
    const Case cases[] = {
        {"folder", [](const fs::path& vtt) { fs::create_directories(vtt); }, "is a folder"},
        {"fifo", [](const fs::path& vtt) { ASSERT_EQ(::mkfifo(vtt.c_str(), 0600), 0); },
         "is not a regular file (a FIFO, socket or device)"},
        {"broken link",
         [](const fs::path& vtt) { fs::create_symlink(vtt.parent_path() / "gone.vtt", vtt); },
         "is a link to nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh content for each case, since all three put their entry at the same c.vtt path.
        TempContent content;
        const fs::path vtt = content.root() / "c.vtt";
        c.make(vtt);
        // Nothing writes to the FIFO, so a lint that opened it for an ordinary blocking read would
        // hang here instead of failing.
        EXPECT_EQ(SubtitleLines(content),
                  std::vector<std::string>{vtt.string() + ": " + c.why +
                                           ", so the clip plays without subtitles"});
    }
}

}  // namespace
}  // namespace tp::testing
