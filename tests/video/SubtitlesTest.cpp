// Cues by clip time, the subtitle file beside a clip, and a playing clip's text.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/video/Subtitles.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using video::Cue;
using video::Subtitles;

TEST(Subtitles, ShowsTheCuesOnAtATimeWithTheEndExcluded) {
    // Cue times are in milliseconds while TextAt takes seconds, so the cue from 1000 to 2000 is on
    // from 1.0 up to, but not including, 2.0.
    Subtitles subs({{0, 5000, "long", 3},
                    {1000, 2000, "short", 6},
                    {6000, 7000, "", 9},
                    {6500, 8000, "late", 12}});
    struct Case {
        double t;
        std::string text;
    };
    // Cues that overlap are joined with a line break, the earlier start first. At 1.9995 the short
    // cue is still on; rounding to the nearest millisecond would give 2000 and end it too soon.
    // 6.2 falls in a cue with empty text. The last three values have no usable millisecond count
    // and must show nothing.
    const Case cases[] = {{-0.5, ""},
                          {0.0, "long"},
                          {1.0, "long\nshort"},
                          {1.9995, "long\nshort"},
                          {2.0, "long"},
                          {5.0, ""},
                          {6.2, ""},
                          {6.5, "late"},
                          {8.0, ""},
                          {1e300, ""},
                          {NAN, ""},
                          {INFINITY, ""}};
    for (const auto& c : cases) EXPECT_EQ(subs.TextAt(c.t), c.text) << c.t;
}

TEST(Subtitles, TheFileBesideAClipIsARegularFileWithItsName) {
    TempContent dir;
    dir.Write("tape/A.mp4", "");
    dir.Write("tape/A.vtt", "WEBVTT\n");
    dir.Write("tape/B.mp4", "");
    // A directory with the right name must not be taken for the subtitle file.
    std::filesystem::create_directories(dir.root() / "tape" / "C.vtt");
    EXPECT_EQ(video::SubtitleFileFor(dir.root() / "tape" / "A.mp4"), dir.root() / "tape" / "A.vtt");
    EXPECT_EQ(video::SubtitleFileFor(dir.root() / "tape" / "B.mp4"), std::nullopt);
    EXPECT_EQ(video::SubtitleFileFor(dir.root() / "tape" / "C.mp4"), std::nullopt);
    // A missing folder and an empty path both give no file instead of throwing.
    EXPECT_EQ(video::SubtitleFileFor(dir.root() / "missing" / "A.mp4"), std::nullopt);
    EXPECT_EQ(video::SubtitleFileFor(""), std::nullopt);
}

TEST(Subtitles, ProblemsNameTheFileAndLineAndGoodCuesStay) {
    TempContent dir;
    dir.Write("A.vtt", "WEBVTT\n\n00:00.000 --> 00:01.000\nfine\n\n00:02.000 --> 00:01.000\nbad\n");
    std::vector<std::string> problems;
    auto subs = video::LoadSubtitles(dir.root() / "A.vtt", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], (dir.root() / "A.vtt").string() + ":6: a cue must end after it starts");
    EXPECT_EQ(subs.cues().size(), 1u);

    // The list is emptied before each load so that its count covers that load alone.
    problems.clear();
    video::LoadSubtitles(dir.root() / "none.vtt", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("cannot read"), std::string::npos);

    // A file far past any clip's subtitles (or an endless one) is refused before it is read.
    dir.Write("huge.vtt", "WEBVTT\n");
    // Stretches the file to 300 MiB without the test writing that much itself.
    std::filesystem::resize_file(dir.root() / "huge.vtt", std::uintmax_t{300} << 20);
    problems.clear();
    EXPECT_TRUE(video::LoadSubtitles(dir.root() / "huge.vtt", problems).cues().empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("the limit of a subtitle file"), std::string::npos) << problems[0];
}

class ClipSubtitles : public EngineFixture {};

// The clip is an empty file, so its playing time comes from the scene's length of 1 second. Its
// second cue runs to 2 seconds, past that end, so the empty text after 1.2 seconds shows that
// ending the clip hides a cue whose own time is not yet over.
TEST_F(ClipSubtitles, APlayingClipShowsItsCuesAndNothingOnceEnded) {
    content.Write("one.mp4", "");
    content.Write("one.vtt",
                  "WEBVTT\n\n00:00.000 --> 00:00.500\nfirst\n\n00:00.500 --> 00:02.000\nsecond\n");
    content.Write("bad.vtt", "not a subtitle file\n");
    Start({R"({"name": "s", "objects": [
      {"name": "One", "components": [{"type": "VideoPlayer", "clip": "one.mp4", "length": 1, "playOnAwake": true}]},
      {"name": "Bad", "components": [{"type": "VideoPlayer", "clip": "bad.mp4", "length": 1}]}]})"});
    auto* one = Get<video::VideoPlayer>("One");
    Frame();
    EXPECT_EQ(one->subtitleNow(), "first");
    // Passes the boundary at 0.5 seconds, where the first cue ends and the second begins.
    Seconds(0.6);
    EXPECT_EQ(one->subtitleNow(), "second");
    Seconds(0.6);
    EXPECT_TRUE(one->ended());
    EXPECT_EQ(one->subtitleNow(), "");
    // The broken file beside the other clip is one warning naming it; its clip still plays.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Get<video::VideoPlayer>("Bad")->subtitles().empty());
}

}  // namespace
}  // namespace tp::testing
