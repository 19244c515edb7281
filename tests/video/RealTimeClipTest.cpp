#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/FfmpegBackend.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace {

using namespace std::chrono_literals;
using tp::video::ClipSource;
using tp::video::FfmpegBackend;
using tp::video::Picture;
using tp::video::test::TestClip;

std::vector<std::uint8_t> Luma(const Picture& p) {
    return {p.planes[0], p.planes[0] + static_cast<std::size_t>(p.pitches[0]) * p.height};
}

// Waits (up to 30 s) until the picture at clip time t is frame `number` or later.
int PlayTo(ClipSource& clip, double t, int number) {
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (clip.PictureAt(t)->number < number && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return clip.PictureAt(t)->number;
}

// A clip stopped while it plays (its object switched off) and one played again after its end
// both rewind off the main thread: the first frame is there at once, and the clip then plays
// from its start.
TEST(RealTimeClip, ARewindShowsTheFirstFrameAtOnceAndPlaysFromTheStart) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    FfmpegBackend backend(FfmpegBackend::Timing::RealTime);
    std::string error;
    auto clip = backend.Open(path, 0, error);
    ASSERT_NE(clip, nullptr) << error;
    const Picture* picture = clip->PictureAt(0.0);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->number, 0);
    const std::vector<std::uint8_t> first = Luma(*picture);
    const double end = clip->length();

    for (double stopAt : {1.0, end}) {
        SCOPED_TRACE(stopAt);
        clip->Start();
        EXPECT_GE(PlayTo(*clip, stopAt, stopAt < end ? 30 : 59), stopAt < end ? 30 : 59);
        clip->Stop();
        clip->Rewind();
        picture = clip->PictureAt(0.0);
        EXPECT_EQ(picture->number, 0);
        EXPECT_EQ(Luma(*picture), first);
        clip->Start();
        EXPECT_EQ(PlayTo(*clip, 0.5, 15), 15) << "plays on from the start";
        clip->Stop();
        clip->Rewind();
    }
}

// A clip opens on a thread of its own and nothing waits for that but its picture and its
// length once known; a start and the game's pause given meanwhile hold when it has opened.
TEST(RealTimeClip, WhatIsAskedWhileItOpensHoldsOnceItHasOpened) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    for (bool pausedMeanwhile : {false, true}) {
        SCOPED_TRACE(pausedMeanwhile);
        FfmpegBackend backend(FfmpegBackend::Timing::RealTime);
        std::string error;
        auto clip = backend.Open(path, 0, error);
        ASSERT_NE(clip, nullptr) << error;
        clip->Start();
        backend.Hear(clip.get());
        if (pausedMeanwhile) backend.SetPaused(true);
        EXPECT_GT(clip->length(), 0.0);
        const Picture* picture = clip->PictureAt(1.0);
        ASSERT_NE(picture, nullptr);
        EXPECT_NEAR(clip->length(), 2.0, 0.05) << "the length once it has opened";
        backend.Hear(clip.get());
        // A playing clip decodes ahead; a paused one stays on its first frame.
        if (pausedMeanwhile) {
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(clip->PictureAt(1.0)->number, 0) << "played while paused";
            backend.SetPaused(false);
        }
        EXPECT_GE(PlayTo(*clip, 1.0, 30), 30);
        clip->Stop();
    }
}

}  // namespace
