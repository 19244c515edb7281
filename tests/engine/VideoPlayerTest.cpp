// The clip rules: play on awake, play while playing, replay after the end, stop on
// deactivation, the clip on screen, pause, and a clip that cannot be opened.

#include <gtest/gtest.h>

#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using video::VideoPlayer;
using video::VideoSystem;

class Clips : public EngineFixture {
protected:
    Clips() {
        Start({R"({"name": "s", "objects": [
          {"name": "One", "components": [{"type": "VideoPlayer", "clip": "one.mp4", "length": 1, "playOnAwake": true}]},
          {"name": "Two", "active": false, "components": [{"type": "VideoPlayer", "clip": "two.mp4", "length": 2}]},
          {"name": "Broken", "active": false, "components": [{"type": "VideoPlayer", "clip": "missing.mp4"}]}]})"});
        one = Get<VideoPlayer>("One");
        two = Get<VideoPlayer>("Two");
        one->endReached.AddListener(
            [this](VideoPlayer* p) { ended.push_back(p->gameObject()->name()); });
        two->endReached.AddListener(
            [this](VideoPlayer* p) { ended.push_back(p->gameObject()->name()); });
    }
    VideoPlayer* one = nullptr;
    VideoPlayer* two = nullptr;
    std::vector<std::string> ended;
};

TEST_F(Clips, PlaysOnAwakeAndEndsOnceAfterItsLength) {
    EXPECT_TRUE(one->isPlaying());
    one->Play();  // does nothing while playing
    Seconds(0.9);
    EXPECT_TRUE(ended.empty());
    Seconds(0.2);
    EXPECT_EQ(ended, std::vector<std::string>{"One"});
    Seconds(2);
    EXPECT_EQ(ended.size(), 1u);
    auto t = TakeTrace();
    EXPECT_EQ(t.front(), "play One");
    EXPECT_EQ(t.back(), "end One");
}

TEST_F(Clips, PlayAfterTheEndStartsAgainAndTheLastStartedIsOnScreen) {
    Seconds(1.1);
    Obj("Two")->SetActive(true);
    two->Play();
    EXPECT_EQ(engine.Service<VideoSystem>()->onScreen(), two);
    one->Play();
    EXPECT_EQ(engine.Service<VideoSystem>()->onScreen(), one);
    Seconds(1.1);
    EXPECT_EQ(ended, (std::vector<std::string>{"One", "One"}));
}

TEST_F(Clips, DeactivatingStopsTheClipAndPlayNeedsAnActiveObject) {
    Obj("One")->SetActive(false);
    EXPECT_FALSE(one->isPlaying());
    Seconds(2);
    EXPECT_TRUE(ended.empty());
    two->Play();  // its object is inactive
    EXPECT_FALSE(two->isPlaying());
}

TEST_F(Clips, PauseHoldsTheClip) {
    engine.SetPause("test", true);
    Seconds(3);
    EXPECT_TRUE(ended.empty());
    engine.SetPause("test", false);
    Seconds(1.1);
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(Clips, AClipThatCannotBeOpenedLogsOneErrorAndEndsAtOnce) {
    auto* broken = Get<VideoPlayer>("Broken");
    int ends = 0;
    broken->endReached.AddListener([&](VideoPlayer*) { ++ends; });
    // Every clip of the scene was opened when it loaded, the inactive ones too.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines[0].text.find("missing.mp4"), std::string::npos);
    Obj("Broken")->SetActive(true);
    broken->Play();
    Frames(2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// Opens every clip it is asked for, with the length the scene gives, and counts them.
class CountingBackend : public video::ClipBackend {
public:
    struct Source : video::ClipSource {
        explicit Source(double length) : length_(length) {}
        double length() const override { return length_; }
        double length_;
    };
    std::unique_ptr<video::ClipSource> Open(const std::string&, double lengthHint,
                                            std::string&) override {
        ++opened;
        return std::make_unique<Source>(lengthHint);
    }
    int opened = 0;
};

// Claims the opening of its scene's clips, and opens none.
class ClaimsClips : public Behaviour {
protected:
    void Awake() override { engine().Service<VideoSystem>()->ClaimClipOpening(); }
};

// The windowed player installs its decoded clips over those the headless set-up installed:
// the scene-loaded hook that opens a scene's clips is replaced, not added to, so a scene's
// claim still holds and a scene without one has its clips opened once.
TEST_F(EngineFixture, AnotherVideoInstallReplacesTheHookThatOpensTheClips) {
    static const bool registered = [] {
        TypeRegistry::Global().Register<ClaimsClips, Behaviour>("TestClaimsClips");
        return true;
    }();
    (void)registered;
    const std::string clips = R"({"name": "One", "components": [{"type": "VideoPlayer", "clip": "one.mp4", "length": 1}]},
      {"name": "Two", "components": [{"type": "VideoPlayer", "clip": "two.mp4", "length": 2}]})";
    ASSERT_TRUE(Open({R"({"name": "claimed", "objects": [)" + clips +
                          R"(, {"name": "Story", "components": [{"type": "TestClaimsClips"}]}]})",
                      R"({"name": "open", "objects": [)" + clips + "]}"})
                    .empty());
    auto backend = std::make_shared<CountingBackend>();
    video::InstallVideo(engine, content.root(), backend);
    video::InstallVideo(engine, content.root(), backend);
    Frame();
    EXPECT_EQ(backend->opened, 0);
    EXPECT_FALSE(Get<VideoPlayer>("One")->prepared());
    engine.LoadScene(1);
    Frame();
    EXPECT_EQ(backend->opened, 2);
}

// Lint opens each clip file as the player will (once a file), so what the player cannot open
// lint reports, for every clip of that file.
TEST_F(EngineFixture, LintReportsEveryClipThePlayerCannotOpen) {
    std::filesystem::create_symlink("loop.mp4", content.root() / "loop.mp4");
    content.Write("empty.mp4", "");
    content.Write("text.mp4", "not a clip\n");
    std::filesystem::create_directories(content.root() / "folder.mp4");
    const std::string longName = std::string(300, 'a') + ".mp4";
    const struct {
        std::string clip;
        double length;
        const char* problem;
    } cases[] = {
        {"loop.mp4", 0, ": cannot open: "},
        {longName, 0, ": cannot open: "},
        {"empty.mp4", 0, ": cannot open: "},
        {"text.mp4", 3, ": cannot open: "},
        {"folder.mp4", 0, "is a directory"},
        {"missing.mp4", 0, "does not exist"},
        {"missing.mp4", 3, nullptr},
        {"text.mp4", 0, ": cannot open: "},  // a file checked once is reported for each clip
    };
    nlohmann::json scene = {{"name", "s"}, {"objects", nlohmann::json::array()}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        scene["objects"].push_back(
            {{"name", "C" + std::to_string(i)},
             {"components",
              {{{"type", "VideoPlayer"}, {"clip", cases[i].clip}, {"length", cases[i].length}}}}});
    Start({scene.dump()});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].clip.substr(0, 20));
        std::vector<std::string> problems;
        EXPECT_NO_THROW(Get<VideoPlayer>("C" + std::to_string(i))->Lint(problems));
        if (cases[i].problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << problems[0];
            continue;
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(cases[i].problem), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace tp::testing
