#include <gtest/gtest.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/video/ffmpeg/FfmpegClip.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

using test::TestClip;
using namespace std::chrono_literals;

constexpr AudioFormat kStereo48k{48000, 2};
constexpr double kPi = 3.14159265358979323846;

// The worker decodes in the background; the limit only turns a hang into a failure.
template <class Done>
bool WaitFor(Done done) {
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<std::uint8_t> Plane(const VideoFrame& frame, int plane) {
    int width = plane == 0 ? frame.width : (frame.width + 1) / 2;
    int height = plane == 0 ? frame.height : (frame.height + 1) / 2;
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            frame.planes[plane] + static_cast<std::ptrdiff_t>(y) * frame.pitches[plane];
        bytes.insert(bytes.end(), row, row + width);
    }
    return bytes;
}

std::unique_ptr<FfmpegClip> OpenClip(const std::string& path, const AudioFormat& out = kStereo48k) {
    std::string error;
    auto clip = FfmpegClip::Open(path, out, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// Plays until FrameAt(t) reaches frame `number`, then reports the frame it gives.
const VideoFrame* PlayTo(FfmpegClip& clip, double t, int number) {
    EXPECT_TRUE(WaitFor([&] { return clip.FrameAt(t)->number >= number; })) << "at " << t << " s";
    return clip.FrameAt(t);
}

TEST(FfmpegClip, OpenPreparesTheFirstFrame) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->duration(), 2.0, 0.05);
    EXPECT_TRUE(clip->hasAudio());

    const VideoFrame* frame = clip->FrameAt(0.0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->number, 0);
    EXPECT_EQ(clip->frameNumber(), 0);
    EXPECT_DOUBLE_EQ(frame->pts, 0.0);
    EXPECT_EQ(frame->width, 1280);
    EXPECT_EQ(frame->height, 720);
    for (int i = 0; i < 3; ++i) EXPECT_NE(frame->planes[i], nullptr) << "plane " << i;
    EXPECT_GE(frame->pitches[0], 1280);
    EXPECT_GE(frame->pitches[1], 640);
    EXPECT_GE(frame->pitches[2], 640);

    // Nothing plays before Start: no sound, and not ended even long past its length.
    std::vector<std::uint8_t> sound(4096);
    EXPECT_EQ(clip->ReadAudio(sound.data(), sound.size()), 0u);
    EXPECT_FALSE(clip->ended(10.0));
    EXPECT_TRUE(clip->lastError().empty()) << clip->lastError();
}

// Cued, a prepared clip decodes the frame after its first and waits there, holding the sound
// back, and once started it plays on from there. A rewind parks it again.
TEST(FfmpegClip, ACuedClipHasItsNextFrameBeforeItStarts) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->framesQueued(), 0u);
    clip->Cue();
    ASSERT_TRUE(WaitFor([&] { return clip->framesQueued() == 1; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(clip->framesQueued(), 1u) << "a cued clip decodes on before its start";
    EXPECT_EQ(clip->FrameAt(0.0)->number, 0);
    std::vector<std::uint8_t> sound(4096);
    EXPECT_EQ(clip->ReadAudio(sound.data(), sound.size()), 0u);

    clip->Start();
    for (int n : {1, 2, 3}) EXPECT_EQ(PlayTo(*clip, n / 30.0, n)->number, n);

    ASSERT_TRUE(clip->Rewind());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(clip->framesQueued(), 0u);
    EXPECT_EQ(clip->FrameAt(0.0)->number, 0);
}

TEST(FfmpegClip, FramesFollowTheClipTime) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    std::vector<std::uint8_t> first = Plane(*clip->FrameAt(0.0), 0);
    clip->Start();

    // Frame n is due at n / 30 s; in between, the earlier frame stays up.
    for (double t : {0.2, 0.5, 1.0, 1.51}) {
        int expected = static_cast<int>(std::floor(t * 30.0 + 1e-9));
        const VideoFrame* frame = PlayTo(*clip, t, expected);
        EXPECT_EQ(frame->number, expected) << "at " << t << " s";
        EXPECT_NEAR(frame->pts, frame->number / 30.0, 1e-3);
        EXPECT_EQ(clip->frameNumber(), frame->number);
        if (t == 1.0) {
            EXPECT_NE(Plane(*frame, 0), first) << "picture did not change";
        }
    }
    EXPECT_FALSE(clip->ended(1.51));
}

TEST(FfmpegClip, PlaysToTheEndAndRewinds) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    std::vector<std::uint8_t> first = Plane(*clip->FrameAt(0.0), 0);
    double end = clip->duration();
    clip->Start();

    ASSERT_TRUE(WaitFor([&] {
        clip->FrameAt(end);
        return clip->ended(end);
    }));
    EXPECT_EQ(clip->frameNumber(), 59);
    EXPECT_FALSE(clip->ended(end - 0.1)) << "ended before its length";

    // Rewinding an ended clip, then again in the middle of playing.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(clip->Rewind()) << clip->lastError();
        const VideoFrame* frame = clip->FrameAt(0.0);
        EXPECT_EQ(frame->number, 0);
        EXPECT_DOUBLE_EQ(frame->pts, 0.0);
        EXPECT_EQ(Plane(*frame, 0), first);
        EXPECT_FALSE(clip->ended(end));
        EXPECT_DOUBLE_EQ(clip->audioClock(), 0.0);
        clip->Start();
        EXPECT_EQ(PlayTo(*clip, 1.0, 30)->number, 30);
    }
}

// A rewind opens the file afresh; a file gone meanwhile is sought back in the open one.
TEST(FfmpegClip, RewindsWhenItsFileIsGone) {
    TP_REQUIRE_CLIP(source, TestClip::Standard);
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tapeplay-rewind-" + std::to_string(::getpid()) + ".mp4");
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
    auto clip = OpenClip(path.string());
    ASSERT_NE(clip, nullptr);
    std::vector<std::uint8_t> first = Plane(*clip->FrameAt(0.0), 0);
    clip->Start();
    ASSERT_EQ(PlayTo(*clip, 0.5, 15)->number, 15);
    std::filesystem::remove(path);
    ASSERT_TRUE(clip->Rewind()) << clip->lastError();
    EXPECT_EQ(clip->FrameAt(0.0)->number, 0);
    EXPECT_EQ(Plane(*clip->FrameAt(0.0), 0), first);
    clip->Start();
    EXPECT_EQ(PlayTo(*clip, 1.0, 30)->number, 30);
}

// A shelved clip lets go of its decoder and frames without waiting for its worker, stays where
// it is until a rewind, and plays again from its start after one.
TEST(FfmpegClip, ShelvingLetsGoOfTheDecodingUntilTheRewind) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    std::vector<std::uint8_t> first = Plane(*clip->FrameAt(0.0), 0);
    for (bool running : {true, false}) {
        SCOPED_TRACE(running ? "worker running" : "never started");
        if (running) {
            clip->Start();
            ASSERT_TRUE(WaitFor([&] { return clip->framesQueued() >= 3; }));
        }
        clip->Shelve();
        EXPECT_TRUE(WaitFor([&] { return !clip->decoding(); }));
        EXPECT_EQ(clip->framesQueued(), 0u);
        clip->Start();
        std::this_thread::sleep_for(50ms);
        EXPECT_EQ(clip->FrameAt(1.0)->number, 0) << "a shelved clip decodes nothing";
        std::vector<std::uint8_t> sound(4096);
        EXPECT_EQ(clip->ReadAudio(sound.data(), sound.size()), 0u);

        ASSERT_TRUE(clip->Rewind()) << clip->lastError();
        EXPECT_TRUE(clip->decoding());
        EXPECT_EQ(Plane(*clip->FrameAt(0.0), 0), first);
        clip->Start();
        EXPECT_EQ(PlayTo(*clip, 0.5, 15)->number, 15);
        clip->Stop();
        ASSERT_TRUE(clip->Rewind()) << clip->lastError();
    }
}

#ifdef __GLIBC__
// The bytes the program has allocated and not freed, wherever the allocator placed them.
std::size_t BytesInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A clip played to its end holds no more pictures than when it was opened: the decoder closes
// once its last frames are taken, so its pool gives back every picture but the one on screen.
TEST(FfmpegClip, AClipPlayedToItsEndKeepsOnlyItsLastFrame) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    std::vector<std::uint8_t> sound(1 << 16);
    const std::size_t opened = BytesInUse();
    if (opened == 0) GTEST_SKIP() << "the allocator in use does not report its blocks";
    clip->Start();
    // In real time, so frames are still queued when the last is decoded.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] {
        clip->ReadAudio(sound.data(), sound.size());
        const double t =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        clip->FrameAt(t);
        return clip->ended(t) && !clip->decoding();
    }));
    // A 720p picture is 1.4 MB; the slack is for the small things playing leaves behind.
    EXPECT_LE(BytesInUse(), opened + (512u << 10));
}
#endif

// One 440 Hz sine, whatever the output format: continuous, as long as the clip, lined up
// with frame 0, and identical in both channels when upmixed.
TEST(FfmpegClip, DeliversSoundInTheRequestedFormat) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    for (AudioFormat format :
         {AudioFormat{48000, 2}, AudioFormat{44100, 1}, AudioFormat{22050, 2}}) {
        SCOPED_TRACE(std::to_string(format.sampleRate) + " Hz x" + std::to_string(format.channels));
        auto clip = OpenClip(path, format);
        ASSERT_NE(clip, nullptr);
        clip->Start();

        const std::size_t frameBytes = static_cast<std::size_t>(format.bytesPerFrame());
        std::vector<std::uint8_t> chunk(1023 * frameBytes + 1);
        std::vector<std::int16_t> samples;
        bool wholeFrames = true;
        double clockError = 0.0;
        ASSERT_TRUE(WaitFor([&] {
            std::size_t n = clip->ReadAudio(chunk.data(), chunk.size());
            wholeFrames = wholeFrames && n % frameBytes == 0;
            if (n > 0) {
                std::size_t old = samples.size();
                samples.resize(old + n / 2);
                std::memcpy(samples.data() + old, chunk.data(), n - n % 2);
            }
            double read =
                static_cast<double>(samples.size() / static_cast<std::size_t>(format.channels)) /
                format.sampleRate;
            clockError = std::max(clockError, std::abs(clip->audioClock() - read));
            return clip->soundEnded();
        }));
        EXPECT_TRUE(wholeFrames);
        EXPECT_LT(clockError, 1e-9);

        const std::size_t channels = static_cast<std::size_t>(format.channels);
        const std::size_t frames = samples.size() / channels;
        EXPECT_NEAR(static_cast<double>(frames) / format.sampleRate, 2.0, 0.03);
        // The sine's amplitude is 1/8 of full scale; a seam in the buffer jumps far more than
        // one sample's worth of its slope.
        const double slope = 4096.0 * 2.0 * kPi * 440.0 / format.sampleRate;
        int peak = 0;
        int worstStep = 0;
        bool sameChannels = true;
        for (std::size_t i = 0; i < frames; ++i) {
            int s = samples[i * channels];
            peak = std::max(peak, std::abs(s));
            if (i > 0) worstStep = std::max(worstStep, std::abs(s - samples[(i - 1) * channels]));
            if (channels == 2) sameChannels = sameChannels && samples[i * 2 + 1] == s;
        }
        EXPECT_GT(peak, 3000);
        EXPECT_LT(worstStep, 2.0 * slope + 64.0);
        EXPECT_TRUE(sameChannels);
    }
}

TEST(FfmpegClip, PauseHoldsTheSound) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    clip->Start();
    std::vector<std::uint8_t> chunk(4096);
    ASSERT_TRUE(WaitFor([&] {
        clip->ReadAudio(chunk.data(), chunk.size());
        return clip->audioClock() > 0.1;
    }));
    clip->Pause();
    double held = clip->audioClock();
    EXPECT_EQ(clip->ReadAudio(chunk.data(), chunk.size()), 0u);
    EXPECT_DOUBLE_EQ(clip->audioClock(), held);
    clip->Start();
    ASSERT_TRUE(WaitFor([&] { return clip->ReadAudio(chunk.data(), chunk.size()) > 0; }));
    EXPECT_GT(clip->audioClock(), held);
}

TEST(FfmpegClip, ClipWithoutSoundPlaysSilently) {
    TP_REQUIRE_CLIP(path, TestClip::Silent);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->hasAudio());
    EXPECT_TRUE(clip->soundEnded());
    clip->Start();
    std::vector<std::uint8_t> chunk(4096);
    EXPECT_EQ(clip->ReadAudio(chunk.data(), chunk.size()), 0u);
    double end = clip->duration();
    EXPECT_NEAR(end, 1.0, 0.05);
    ASSERT_TRUE(WaitFor([&] {
        clip->FrameAt(end);
        return clip->ended(end);
    }));
    EXPECT_EQ(clip->frameNumber(), 29);
    EXPECT_DOUBLE_EQ(clip->audioClock(), 0.0);
}

TEST(FfmpegClip, ConvertsOtherPixelLayoutsTo420) {
    TP_REQUIRE_CLIP(path, TestClip::Yuv444);
    auto clip = OpenClip(path);
    ASSERT_NE(clip, nullptr);
    clip->Start();
    double end = clip->duration();
    int checked = -1;
    ASSERT_TRUE(WaitFor([&] {
        const VideoFrame* frame = clip->FrameAt(end);
        if (frame->number != checked) {
            EXPECT_EQ(frame->width, 320);
            EXPECT_EQ(frame->height, 240);
            EXPECT_GE(frame->pitches[1], 160);
            EXPECT_GE(frame->pitches[2], 160);
            // Reading every row of each plane also checks the buffers are that large.
            for (int plane = 0; plane < 3; ++plane) {
                std::vector<std::uint8_t> bytes = Plane(*frame, plane);
                EXPECT_NE(std::count(bytes.begin(), bytes.end(), bytes[0]),
                          static_cast<std::ptrdiff_t>(bytes.size()))
                    << "plane " << plane << " is flat";
            }
            checked = frame->number;
        }
        return clip->ended(end);
    }));
    EXPECT_EQ(clip->frameNumber(), 14);
}

TEST(FfmpegClip, RejectsSoundFormatsItCannotMake) {
    for (AudioFormat format : {AudioFormat{48000, 0}, AudioFormat{48000, 9}, AudioFormat{0, 2},
                               AudioFormat{1000000, 2}}) {
        std::string error;
        EXPECT_EQ(FfmpegClip::Open("intro.mp4", format, error), nullptr);
        EXPECT_NE(error.find("intro.mp4"), std::string::npos) << error;
        EXPECT_NE(error.find("channels"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tp::video
