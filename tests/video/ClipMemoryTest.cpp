// What a scene's decoded clips hold as the engine plays them: a clip stopped keeps only its
// first frame ready, and one that plays on under a clip started later keeps nothing but its
// time, then plays again from its start.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/video/FfmpegBackend.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::testing {
namespace {

using namespace std::chrono_literals;
using video::FfmpegBackend;
using video::VideoPlayer;
using video::VideoSystem;

class ClipMemory : public EngineFixture {
protected:
    // The backend's view after the front end's part of a frame: the clip on screen is heard.
    FfmpegBackend::Held Held() {
        VideoPlayer* on = engine.Service<VideoSystem>()->onScreen();
        backend->Hear(on != nullptr && on->isPlaying() ? on->source() : nullptr);
        return backend->held();
    }
    // Decoding runs on the clips' own threads; the limit only turns a hang into a failure.
    template <class Done>
    bool WaitFor(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    std::shared_ptr<FfmpegBackend> backend;
};

TEST_F(ClipMemory, AClipGivesBackItsDecodingWhenItStopsOrLeavesTheScreen) {
    TP_REQUIRE_CLIP(path, video::test::TestClip::Standard);
    std::filesystem::copy_file(path, content.root() / "a.mp4");
    Start({R"({"name": "s", "objects": [
      {"name": "A", "components": [{"type": "VideoPlayer", "clip": "a.mp4", "playOnAwake": true}]},
      {"name": "B", "components": [{"type": "VideoPlayer", "clip": "a.mp4"}]}]})"});
    backend = video::InstallDecodedVideo(engine, content.root(), FfmpegBackend::Timing::RealTime);
    engine.LoadScene(0);
    Frame();
    auto* a = Get<VideoPlayer>("A");
    auto* b = Get<VideoPlayer>("B");
    ASSERT_TRUE(a->isPlaying());

    // A decodes ahead while B waits at its first frame.
    ASSERT_TRUE(WaitFor([&] { return Held().decoders == 2 && Held().framesQueued >= 3; }));

    // B takes the screen; A plays on, unseen, holding nothing.
    b->Play();
    Frame();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(WaitFor([&] { return Held().decoders == 1; }));

    // B stopped: back at its first frame with none decoded ahead.
    Obj("B")->SetActive(false);
    EXPECT_TRUE(WaitFor([&] {
        const FfmpegBackend::Held h = Held();
        return h.decoders == 1 && h.framesQueued == 0;
    }));

    // A ends on its own time and plays again from its start.
    Seconds(2.1);
    ASSERT_TRUE(a->ended());
    a->Play();
    Frame();
    EXPECT_EQ(a->source()->PictureAt(0)->number, 0);
    EXPECT_TRUE(WaitFor([&] {
        Held();
        return a->source()->PictureAt(0.5)->number == 15;
    }));
}

}  // namespace
}  // namespace tp::testing
