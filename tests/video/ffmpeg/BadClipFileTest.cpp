// Files that are not playable clips: opening, probing and lint's check all refuse them with one
// line that names the file and says why.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/video/ffmpeg/ClipProbe.h"
#include "platform/video/ffmpeg/FfmpegClip.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::video {
namespace {

// Noise from a fixed seed, so each run writes the same bytes. The unsigned arithmetic wraps at 32
// bits by definition.
std::string Junk(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the top byte, as the low bits of such a generator repeat after a short cycle.
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The first bytes of a file, or all of it when it is shorter; a file that cannot be read gives an
// empty string.
std::string Head(const std::string& path, std::size_t size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // Without the min, a short file would be padded with zero bytes.
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

TEST(BadClipFile, OpenAndProbeNameTheFileAndReason) {
    struct Case {
        const char* what;
        std::string path;
        const char* reason;
    };
    // This empty file serves twice: as a case of its own, and to learn the folder that the other
    // paths are built on.
    std::string folderProbe = test::WriteTestFile("empty.mp4", "");
    ASSERT_FALSE(folderProbe.empty());
    // Keeps the closing slash, so names can be appended directly.
    const std::string folder = folderProbe.substr(0, folderProbe.rfind('/') + 1);
    ::unlink((folder + "fifo.mp4").c_str());
    // mkfifo fails when the name exists, hence the unlink of one left by an earlier run.
    ASSERT_EQ(::mkfifo((folder + "fifo.mp4").c_str(), 0600), 0);
    std::vector<Case> cases = {
        {"missing", folder + "missing.mp4", "no such file"},
        {"empty", folderProbe, "Invalid data"},
        {"garbage", test::WriteTestFile("garbage.mp4", Junk(64 * 1024)), "Invalid data"},
        {"text", test::WriteTestFile("text.mp4", "not a clip\n"), "Invalid data"},
        // Opening these would block for ever or read without end.
        {"fifo", folder + "fifo.mp4", "is not a regular file"},
        {"device", "/dev/zero", "is not a regular file"},
        {"directory", folder, "is a directory"},
    };
    // These two need clips made by the tool; without it the cases above still run.
    if (test::HaveFfmpegTool()) {
        std::string standard = test::TestClipPath(test::TestClip::Standard);
        cases.push_back(
            {"cut short", test::WriteTestFile("cut.mp4", Head(standard, 4096)), "Invalid data"});
        cases.push_back({"no video", test::TestClipPath(test::TestClip::SoundOnly), "no video"});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(FfmpegClip::Open(c.path, AudioFormat{}, error), nullptr);
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix "path: ".
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;

        // Emptied before the next call, so that a message left by the last one cannot pass for its
        // own.
        error.clear();
        EXPECT_FALSE(ProbeClipLength(c.path, error).has_value());
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;

        // What lint checks: the same refusal the player gives.
        error.clear();
        EXPECT_FALSE(ClipOpensForPlay(c.path, error));
        EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// FFmpeg's own notes on a broken file share standard error with other programs' lines: each
// reads as ours, whole.
TEST(BadClipFile, FfmpegsOwnLinesStartWithTheProgramsName) {
    TP_REQUIRE_CLIP(standard, test::TestClip::Standard);
    const std::string cut = test::WriteTestFile("cut-log.mp4", Head(standard, 4096));
    ::testing::internal::CaptureStderr();
    std::string error;
    EXPECT_FALSE(ProbeClipLength(cut, error).has_value());
    EXPECT_FALSE(ClipOpensForPlay(cut, error));
    // Ends the capture, so both refusals must come before it.
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Fatal, because back() needs at least one character.
    ASSERT_FALSE(said.empty()) << "FFmpeg said nothing of the cut file";
    EXPECT_EQ(said.back(), '\n');
    // Steps from line start to line start. The last find lands on the closing line break, and one
    // past it is said.size(), which ends the loop. 18 is the length of the prefix.
    for (size_t at = 0; at < said.size(); at = said.find('\n', at) + 1)
        EXPECT_EQ(said.compare(at, 18, "tapeplay: ffmpeg: "), 0) << said;
}

}  // namespace
}  // namespace tp::video
