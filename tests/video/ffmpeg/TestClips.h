#pragma once
// Clips made with the ffmpeg command-line tool on first use, in a temporary folder removed when
// the test program exits.

#include <cstdint>
#include <string>

namespace tp::video::test {

enum class TestClip {
    Standard,   // 2 s, 1280x720, 30 fps, H.264 + AAC (440 Hz sine, mono, 48 kHz)
    Silent,     // 1 s, 320x240, H.264, no sound track
    Yuv444,     // 0.5 s, 320x240, H.264 4:4:4, no sound track
    SoundOnly,  // 1 s of AAC and no video
    PcmAvi      // 0.5 s, 64x36, MPEG-4 part 2 and 8 kHz 16-bit PCM in AVI, a header easy to alter
};

bool HaveFfmpegTool();
// The clip's path; empty (with a test failure recorded) when the tool cannot make it.
std::string TestClipPath(TestClip clip);
// A clip made once by `ffmpeg ARGUMENTS FILE` in the same folder; empty (with a test failure
// recorded) when the tool cannot make it.
std::string MadeClipPath(const std::string& file, const std::string& arguments);
// Writes a display matrix (FFmpeg's layout, 16.16 fixed point) into the first track header of an
// MP4 file, as a phone does for a clip recorded turned. False when the file has no track header.
bool SetTrackMatrix(const std::string& path, const std::int32_t (&matrix)[9]);
// A file with the given bytes in the same folder.
std::string WriteTestFile(const std::string& name, const std::string& bytes);

}  // namespace tp::video::test

// Skips the test when the ffmpeg tool is not installed.
#define TP_REQUIRE_CLIP(var, clip)                                                     \
    if (!::tp::video::test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found"; \
    const std::string var = ::tp::video::test::TestClipPath(clip);                     \
    ASSERT_FALSE(var.empty())
