// The session every shell shares: the game clock and its longest step, the hold while a clip
// cannot go on, the clips following the game, a phone held upright, and frames rendered only
// when something on screen changed, with their metrics lines.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/frontend/FrontEndSession.h"
#include "platform/frontend/Metrics.h"
#include "platform/video/TimelineSource.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// Timeline clips whose control calls are recorded.
class RecordingClips : public video::TimelineBackend {
public:
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void SetLoudness(float loudness) override {
        // The cast cuts the percentage down to a whole number, so muting is recorded as "loudness
        // 0".
        calls.push_back("loudness " + std::to_string(static_cast<int>(loudness * 100)));
    }
    // Keeps the last source given, without owning it; null means that no clip is to be heard.
    void Hear(video::ClipSource* source) override { heard = source; }
    bool holding() const override { return hold; }

    std::vector<std::string> calls;
    video::ClipSource* heard = nullptr;
    bool hold = false;
};

// Draws nothing and counts what the session asks for, so a test can tell a rendered frame from a
// skipped one.
class CountingTarget : public FrameTarget {
public:
    class Measure : public TextMeasure {
    public:
        int Width(const std::string& text, int) override {
            return 10 * static_cast<int>(text.size());
        }
        int LineHeight(int pixelSize) override { return pixelSize + 4; }
    };
    TextMeasure& measure() override { return measure_; }
    // The picture is ready at once and stays at frame 7, so it gives no reason to draw again
    // unless a test sets newPicture.
    bool ReadyPicture(const ClipOnScreen&, PictureShown& shape, int& frame) override {
        shape.width = 1280;
        shape.height = 720;
        frame = 7;
        return true;
    }
    void ForgetPicture() override { ++forgotten; }
    bool pictureChanged() const override { return newPicture; }
    void Render(const DrawList&) override { ++rendered; }
    void Present() override { ++presented; }

    int rendered = 0, presented = 0, forgotten = 0;
    bool newPicture = false;

private:
    Measure measure_;
};

constexpr const char* kScene = R"({"name": "s", "objects": [
  {"name": "Clip", "components": [{"type": "VideoPlayer", "clip": "c.mp4", "length": 30,
                                   "playOnAwake": true}]},
  {"name": "Canvas", "children": [
    {"name": "Label", "components": [{"type": "Rect", "rect": [100, 100, 400, 100]},
                                     {"type": "Text", "text": "Hello", "size": 34}]}]}]})";

class Session : public testing::EngineFixture {
protected:
    // The files are written before the engine is set up and the build order opened, and the
    // session is made only once the engine has booted. Options reach the session through its
    // constructor, so a test sets them before calling this. It returns void because ASSERT_TRUE
    // needs that.
    void Open(SessionOptions sessionOptions = {}) {
        std::vector<LoadProblem> problems;
        // The file holds no bytes; the clip's length of 30 comes from the scene.
        content.Write("c.mp4", "");
        content.Write("scenes/s.json", kScene);
        content.Write("build-order.json", R"({"scenes": ["scenes/s.json"]})");
        ASSERT_TRUE(runner::SetUpEngine(engine, options, clips, problems));
        ASSERT_TRUE(engine.OpenBuildOrder("build-order.json", problems));
        engine.Boot();
        session = std::make_unique<FrontEndSession>(engine, sessionOptions);
        session->SetTarget(target);
    }
    // Pixels and window points are the same here. The result is a reference handed out by the
    // session, so tests read it before they draw again.
    const FrameStats& Draw(int w = 1280, int h = 720, bool skip = true) {
        FrameRequest request;
        request.viewport = {w, h, w, h};
        request.skipUnchanged = skip;
        return session->DrawFrame(request);
    }
    static KeyEvent Key(KeyCode code) {
        KeyEvent key;
        key.code = code;
        return key;
    }

    std::shared_ptr<RecordingClips> clips = std::make_shared<RecordingClips>();
    CountingTarget target;
    // Declared last so that it is destroyed first, while the target, the clips and the fixture's
    // engine still exist.
    std::unique_ptr<FrontEndSession> session;
};

TEST_F(Session, TheGameClockStepsAtMostTheLongestStepAndNeverBack) {
    Open();
    struct Step {
        double now, gameTime;
    };
    // The shell's clock has any origin; a stall counts as the longest step; a clock that goes
    // back counts nothing.
    const Step steps[] = {{50.0, 0.0}, {50.02, 0.02}, {53.0, 0.12}, {52.0, 0.12}, {52.05, 0.17}};
    // The first call only sets the origin. From 50.02 to 53 is 2.98 s, counted as 0.1, which gives
    // 0.12. The step back to 52 adds nothing but becomes the new reference, so 52.05 adds 0.05 and
    // gives 0.17.
    for (const auto& step : steps) {
        EXPECT_TRUE(session->Advance(step.now));
        EXPECT_NEAR(engine.unscaledTime(), step.gameTime, 1e-9) << "at " << step.now;
    }
    session->SkipTo(60.0);
    // Measured from the 60 skipped to, so this adds 0.01 to 0.17.
    session->Advance(60.01);
    EXPECT_NEAR(engine.unscaledTime(), 0.18, 1e-9) << "time skipped does not count";
}

TEST_F(Session, AClipThatCannotGoOnHoldsTheGameClockAndAll) {
    Open();
    session->Advance(0);
    session->Advance(0.05);
    const long frame = engine.frame();
    clips->hold = true;
    EXPECT_FALSE(session->Advance(0.08));
    EXPECT_FALSE(session->Advance(2.0));
    EXPECT_EQ(engine.frame(), frame);
    clips->hold = false;
    // The held calls still moved the reference on, so this step runs from 2.0 and gives 0.05 +
    // 0.03 = 0.08. Counted from 0.05 it would be a stall, taken as the longest step of 0.1, and
    // give 0.15.
    EXPECT_TRUE(session->Advance(2.03));
    EXPECT_NEAR(engine.unscaledTime(), 0.08, 1e-9) << "the time held is not made up";

    // A paused game runs its frames (the pause screen answers) while the clip holds.
    clips->hold = true;
    engine.SetPause("test", true);
    EXPECT_TRUE(session->Advance(2.05));
}

TEST_F(Session, TheClipsFollowThePauseTheLoudnessAndTheScreen) {
    Open();
    session->Advance(0);
    auto* player = Get<video::VideoPlayer>("Clip");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(clips->heard, player->source()) << "the clip on screen is heard";
    EXPECT_TRUE(clips->calls.empty()) << "nothing changed yet";

    // The pause reaches the clips inside the gesture that opened it, once.
    session->OpenPause();
    EXPECT_EQ(clips->calls, (std::vector<std::string>{"pause"}));
    session->Advance(0.02);
    // The next step sees the same paused state and does not send it to the clips a second time.
    EXPECT_EQ(clips->calls.size(), 1u);
    // The mute key works on the pause screen, and its effect reaches the clips inside Receive,
    // without waiting for an Advance.
    session->Receive(Key(KeyCode::M));
    EXPECT_EQ(clips->calls.back(), "loudness 0");
    session->Receive(Key(KeyCode::Escape));
    EXPECT_EQ(clips->calls.back(), "resume");

    player->gameObject()->SetActive(false);
    // Hiding the object does not go through the session, so the change is picked up at the next
    // step.
    session->Advance(0.04);
    EXPECT_EQ(clips->heard, nullptr) << "no clip on screen: silence";
}

TEST_F(Session, ARunOnAVirtualClockLeavesTheClipsAlone) {
    SessionOptions virtualClock;
    virtualClock.clipsFollowGame = false;
    virtualClock.inputFromStart = false;
    Open(virtualClock);
    session->Advance(0);
    // The same pause and mute as in the test above, where each made a call to the clips.
    session->OpenPause();
    session->Receive(Key(KeyCode::M));
    EXPECT_TRUE(clips->calls.empty());
    EXPECT_EQ(clips->heard, nullptr);
}

TEST_F(Session, APhoneHeldUprightHoldsTheGameAndTakesOnlyTheFocus) {
    SessionOptions phone;
    phone.touchScreen = true;
    Open(phone);
    session->Advance(0);
    // Empties the trace of whatever starting the scene wrote, so the next look finds only what
    // turning the phone adds.
    TakeTrace();
    // The shape of the window reaches the session with the frame request, so it is drawing, not
    // Advance, that notices the phone is upright.
    Draw(375, 667);
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(session->upright());
    EXPECT_FALSE(session->playing());
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"page upright"}));
    session->Receive(Key(KeyCode::Escape));
    EXPECT_FALSE(session->input().pauseOpen()) << "keys wait until the phone turns";
    session->Receive(FocusEvent{false});
    EXPECT_TRUE(session->input().pauseOpen()) << "a lost focus still pauses";
    // This key is dropped, not kept for later: the pause screen is still open once the phone has
    // turned.
    session->Receive(Key(KeyCode::Escape));

    Draw(667, 375);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"page on its side"}));
    EXPECT_TRUE(session->input().pauseOpen());
    session->Receive(Key(KeyCode::Escape));
    // Both holds have to be gone: turning the phone ended one, and closing the pause screen ends
    // the other.
    EXPECT_FALSE(engine.paused());
    EXPECT_TRUE(session->playing());
}

TEST_F(Session, AWindowTallerThanWideIsNoPhoneUpright) {
    Open();
    session->Advance(0);
    // Taller than wide, but touchScreen was not set, so the shape alone does not hold the game.
    Draw(400, 900);
    EXPECT_FALSE(engine.paused());
    EXPECT_TRUE(session->playing());
}

TEST_F(Session, AnUnchangedFrameIsRenderedOnlyWhenItsPictureChanged) {
    Open();
    const std::string metricsFile = (content.root() / "metrics.jsonl").string();
    std::string error;
    Metrics metrics;
    ASSERT_TRUE(metrics.Open(metricsFile, error)) << error;
    session->SetLog(&metrics);
    session->Advance(0);
    const FrameStats& first = Draw();
    EXPECT_TRUE(first.drawn);
    EXPECT_EQ(first.clip, "Clip");
    EXPECT_EQ(first.frame, 7);
    // Nothing changed since the first frame, so it is neither rendered nor presented.
    EXPECT_FALSE(Draw().drawn);
    target.newPicture = true;
    EXPECT_TRUE(Draw().drawn);
    target.newPicture = false;
    EXPECT_TRUE(Draw(1280, 720, false).drawn) << "a shell that asks for every frame gets it";
    EXPECT_FALSE(Draw(0, 0).drawn) << "an empty viewport draws nothing";
    // The first frame, the one with a new picture and the one that was not to be skipped; the
    // unchanged and the empty one do not count.
    EXPECT_EQ(target.rendered, 3);
    EXPECT_EQ(target.presented, 3);
    EXPECT_EQ(session->framesDrawn(), 3);

    Get<video::VideoPlayer>("Clip")->gameObject()->SetActive(false);
    // Taken as a starting point, so that only the call made by the next frame is checked.
    const int forgotten = target.forgotten;
    EXPECT_EQ(Draw().clip, "");
    EXPECT_EQ(target.forgotten, forgotten + 1);

    session->Receive(Key(KeyCode::M));
    ASSERT_TRUE(metrics.Check(error)) << error;
    std::ifstream in(metricsFile);
    int frames = 0, inputs = 0;
    for (std::string line; std::getline(in, line);) {
        // Each match adds 1. The search is for the exact text, so a space after the colon in the
        // written lines would make it miss.
        frames += line.find(R"("type":"frame")") != std::string::npos;
        inputs += line.find(R"("kind":"mute")") != std::string::npos;
    }
    // The three from above and the one drawn after the clip was hidden.
    EXPECT_EQ(frames, 4) << "one line a frame presented";
    EXPECT_EQ(inputs, 1) << "input reaches the metrics on every shell";
}

}  // namespace
}  // namespace tp::frontend
