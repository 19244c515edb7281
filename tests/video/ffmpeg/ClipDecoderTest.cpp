// A decoder parked after its first frame goes on as if it never had been.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/ffmpeg/ClipDecoder.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

using test::TestClip;

constexpr AudioFormat kStereo48k{48000, 2};

struct Decoded {
    std::vector<int> numbers;
    std::vector<double> times;
    std::vector<std::size_t> pictures;  // a hash of each frame's visible pixels
    std::vector<std::uint8_t> sound;
};

std::size_t PictureHash(const VideoFrame& frame) {
    std::string bytes;
    const int planes = frame.format.layout == PixelLayout::Xrgb ? 1 : 3;
    for (int p = 0; p < planes; ++p) {
        const int rows = p == 0 ? frame.height : (frame.height + 1) / 2;
        const int width = p == 0 ? frame.width : (frame.width + 1) / 2;
        const int bytesPerPixel = frame.format.layout == PixelLayout::Xrgb ? 4 : 1;
        for (int y = 0; y < rows; ++y)
            bytes.append(reinterpret_cast<const char*>(frame.planes[p] + y * frame.pitches[p]),
                         static_cast<std::size_t>(width * bytesPerPixel));
    }
    return std::hash<std::string>{}(bytes);
}

// Every frame after the first, and all the sound, from a decoder that has given its first frame.
Decoded DecodeRest(ClipDecoder& decoder) {
    Decoded out;
    std::vector<std::uint8_t> sound;
    for (int steps = 0; !decoder.finished() && steps < 100000; ++steps) {
        std::unique_ptr<VideoFrame> frame;
        sound.clear();
        decoder.Step(true, 1 << 14, frame, sound);
        out.sound.insert(out.sound.end(), sound.begin(), sound.end());
        if (!frame) continue;
        out.numbers.push_back(frame->number);
        out.times.push_back(frame->pts);
        out.pictures.push_back(PictureHash(*frame));
    }
    EXPECT_FALSE(decoder.failed()) << decoder.TakeMessage();
    return out;
}

std::unique_ptr<ClipDecoder> OpenAtFirstFrame(const std::string& path, bool park) {
    std::string error;
    auto decoder = ClipDecoder::Open(path, kStereo48k, error);
    EXPECT_NE(decoder, nullptr) << error;
    if (!decoder) return nullptr;
    EXPECT_NE(decoder->DecodeFirstFrame(error), nullptr) << error;
    if (park) {
        EXPECT_TRUE(decoder->Park());
    }
    return decoder;
}

class ParkedDecoder : public ::testing::TestWithParam<TestClip> {};

// B-frames (the standard clip) make the decoder read ahead to give the first frame; a clip
// converted to 4:2:0 and one of another codec in another container take their own paths.
TEST_P(ParkedDecoder, GivesTheSameFramesAndSoundAsOneNeverParked) {
    TP_REQUIRE_CLIP(path, GetParam());
    auto plain = OpenAtFirstFrame(path, false);
    auto parked = OpenAtFirstFrame(path, true);
    ASSERT_TRUE(plain && parked);
    const Decoded expected = DecodeRest(*plain);
    const Decoded got = DecodeRest(*parked);
    ASSERT_FALSE(expected.numbers.empty());
    EXPECT_EQ(got.numbers.front(), 1) << "the first frame was given again";
    EXPECT_EQ(got.numbers, expected.numbers);
    EXPECT_EQ(got.times, expected.times);
    EXPECT_EQ(got.pictures, expected.pictures);
    EXPECT_EQ(got.sound, expected.sound);
}

INSTANTIATE_TEST_SUITE_P(Clips, ParkedDecoder,
                         ::testing::Values(TestClip::Standard, TestClip::Yuv444, TestClip::PcmAvi));

TEST(ParkedDecoder, ParksAgainAfterARewindAndOnlyBeforeItsSecondFrame) {
    TP_REQUIRE_CLIP(path, TestClip::Standard);
    auto plain = OpenAtFirstFrame(path, false);
    auto decoder = OpenAtFirstFrame(path, true);
    ASSERT_TRUE(plain && decoder);
    std::unique_ptr<VideoFrame> frame;
    std::vector<std::uint8_t> sound;
    while (!frame && !decoder->failed()) decoder->Step(true, 0, frame, sound);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(decoder->Park()) << "parked past its first frame";

    std::string error;
    ASSERT_NE(decoder->Rewind(error), nullptr) << error;
    EXPECT_TRUE(decoder->Park());
    const Decoded expected = DecodeRest(*plain);
    const Decoded got = DecodeRest(*decoder);
    EXPECT_EQ(got.pictures, expected.pictures);
    EXPECT_EQ(got.sound, expected.sound);
}

// One thread keeps up with the clips the game ships; a 2160p clip needs frame threads, and a
// parked one keeps them.
TEST(ClipDecoderThreads, OneThreadUpTo1080pAndFrameThreadsFor2160p) {
    TP_REQUIRE_CLIP(hd, TestClip::Standard);
    const std::string uhd = test::MadeClipPath(
        "uhd.mp4",
        "-f lavfi -i testsrc2=size=3840x2160:rate=30:duration=0.2 -c:v libx264 -preset ultrafast "
        "-pix_fmt yuv420p");
    ASSERT_FALSE(uhd.empty());
    auto small = OpenAtFirstFrame(hd, true);
    auto large = OpenAtFirstFrame(uhd, true);
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->videoThreads(), 1);
    if (std::thread::hardware_concurrency() > 1) {
        EXPECT_GT(large->videoThreads(), 1);
    }
    EXPECT_EQ(DecodeRest(*large).numbers.size(), 5u);
}

}  // namespace
}  // namespace tp::video
