// Clips whose sound track is damaged beyond use: the pictures play, the sound is dropped with
// one note, and neither opening nor decoding stalls on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/video/ffmpeg/ClipDecoder.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

// The clip with the sample rate in its sound format header replaced; empty when not found.
std::string WithSampleRate(const std::string& path, std::uint32_t rate) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The sound stream's header, then its format chunk: tag (2), channels (2), rate (4).
    const auto sound = bytes.find("auds");
    const auto format = sound == std::string::npos ? sound : bytes.find("strf", sound);
    if (format == std::string::npos || format + 16 > bytes.size()) return {};
    for (int i = 0; i < 4; ++i)
        bytes[format + 12 + i] = static_cast<char>((rate >> (8 * i)) & 0xFF);
    return test::WriteTestFile("rate-" + std::to_string(rate) + ".avi", bytes);
}

TEST(DamagedSound, ARateNoResamplerServesLeavesTheClipSilent) {
    if (!test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found";
    const std::string pcm = test::TestClipPath(test::TestClip::PcmAvi);
    ASSERT_FALSE(pcm.empty());
    // Found by fuzzing: a rate of a billion took the resampler minutes and gigabytes to set up;
    // a rate of 1 Hz made one frame of sound into hours of it.
    for (std::uint32_t rate : {1180368927u, 2147483647u, 1u, 999u}) {
        SCOPED_TRACE(rate);
        const std::string path = WithSampleRate(pcm, rate);
        ASSERT_FALSE(path.empty());
        std::string error;
        auto decoder = ClipDecoder::Open(path, AudioFormat{}, error);
        ASSERT_NE(decoder, nullptr) << error;
        ASSERT_NE(decoder->DecodeFirstFrame(error), nullptr) << error;

        int frames = 1;
        std::string notes;
        std::size_t soundBytes = 0;
        for (int step = 0; step < 1000 && !decoder->finished(); ++step) {
            std::unique_ptr<VideoFrame> frame;
            std::vector<std::uint8_t> sound;
            decoder->Step(true, 1 << 16, frame, sound);
            frames += frame ? 1 : 0;
            soundBytes += sound.size();
            notes += decoder->TakeMessage();
        }
        EXPECT_TRUE(decoder->finished());
        EXPECT_FALSE(decoder->failed());
        EXPECT_EQ(frames, 5);
        EXPECT_EQ(soundBytes, 0u);
        EXPECT_NE(notes.find(path + ": cannot resample sound"), std::string::npos) << notes;
        EXPECT_NE(notes.find("plays silently"), std::string::npos) << notes;
    }
}

}  // namespace
}  // namespace tp::video
