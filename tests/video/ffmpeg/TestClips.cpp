/*
 * Runs the ffmpeg tool through the shell to make small media files and hands out their paths. A
 * named clip is looked up as a recipe, then goes through the same cached path as a clip with
 * custom arguments, so callers in one process share one file per name. Changing a clip's track
 * matrix edits that shared file in place, so a test that does so needs a file name of its own.
 * Making or writing a file records a test failure and returns an empty path when there is no
 * folder.
 */
#include "tests/video/ffmpeg/TestClips.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace tp::video::test {
namespace {

namespace fs = std::filesystem;

// Owns the temporary directory. An empty path means it could not be created, and callers test for
// that.
class Folder {
public:
    Folder() {
        // mkdtemp replaces the X's in this buffer, so the string holds the real name only after
        // the call succeeds.
        std::string pattern = (fs::temp_directory_path() / "tp-clips-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& ClipFolder() {
    // Created on the first call and destroyed at normal exit; a failed creation is not retried.
    static Folder folder;
    return folder.path();
}

struct Recipe {
    const char* file;
    // Kept apart from the codec options because ffmpeg applies options to the next file named:
    // these belong to the inputs, the codecs to the output.
    const char* inputs;
    const char* codecs;
};

Recipe RecipeFor(TestClip clip) {
    switch (clip) {
        case TestClip::Standard:
            return {"standard.mp4",
                    "-f lavfi -i testsrc2=size=1280x720:rate=30:duration=2 "
                    "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=2",
                    "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac"};
        case TestClip::Silent:
            return {"silent.mp4", "-f lavfi -i testsrc2=size=320x240:rate=30:duration=1",
                    "-c:v libx264 -preset veryfast -pix_fmt yuv420p -an"};
        case TestClip::Yuv444:
            return {"yuv444.mp4", "-f lavfi -i testsrc2=size=320x240:rate=30:duration=0.5",
                    "-c:v libx264 -preset veryfast -pix_fmt yuv444p -an"};
        case TestClip::SoundOnly:
            return {"sound.m4a", "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1",
                    "-c:a aac"};
        case TestClip::PcmAvi:
            return {"pcm.avi",
                    "-f lavfi -i testsrc2=size=64x36:rate=10:duration=0.5 "
                    "-f lavfi -i sine=frequency=440:sample_rate=8000:duration=0.5",
                    "-c:v mpeg4 -c:a pcm_s16le"};
    }
    return {"", "", ""};
}

}  // namespace

bool HaveFfmpegTool() {
    // The tool is probed once, and the answer holds for the whole run.
    static const bool found = std::system("ffmpeg -version > /dev/null 2>&1") == 0;
    return found;
}

std::string TestClipPath(TestClip clip) {
    Recipe recipe = RecipeFor(clip);
    return MadeClipPath(recipe.file, std::string(recipe.inputs) + " " + recipe.codecs);
}

std::string MadeClipPath(const std::string& file, const std::string& arguments) {
    static std::map<std::string, std::string> made;
    // The file name alone is the key: asking again with other arguments returns the first clip.
    // Failures are not stored, so they are tried again.
    if (auto it = made.find(file); it != made.end()) return it->second;
    if (ClipFolder().empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return {};
    }
    std::string path = (ClipFolder() / file).string();
    std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "'";
    if (std::system(command.c_str()) != 0 || !fs::exists(path)) {
        ADD_FAILURE() << "cannot make a test clip: " << command;
        return {};
    }
    made[file] = path;
    return path;
}

bool SetTrackMatrix(const std::string& path, const std::int32_t (&matrix)[9]) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t at = bytes.find("tkhd");
    // The second test makes sure the version byte, four past the type name, can be read. A file
    // that did not open gives no bytes and ends here too.
    if (at == std::string::npos || at + 8 >= bytes.size()) return false;
    // After the type: version and flags, times and ids (wider in version 1), then the layer,
    // group, volume and reserved fields, then the matrix of nine big-endian words.
    const std::size_t offset = at + 4 + 4 + (bytes[at + 4] == 1 ? 32 : 20) + 8 + 8;
    // The matrix starts 44 bytes past the start of the type name in version 0 and 56 in version 1;
    // 36 is its nine four-byte words.
    if (offset + 36 > bytes.size()) return false;
    for (int i = 0; i < 9; ++i) {
        // Unsigned, so the shifts work on the plain bit pattern of negative entries; 0x00010000 is
        // stored as 00 01 00 00.
        const auto word = static_cast<std::uint32_t>(matrix[i]);
        for (int b = 0; b < 4; ++b)
            bytes[offset + 4 * i + b] = static_cast<char>((word >> (24 - 8 * b)) & 0xff);
    }
    file.clear();
    // Reading left the position at the end. The rewrite has the same length, so nothing else in
    // the file moves.
    file.seekp(0);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
    if (ClipFolder().empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return {};
    }
    std::string path = (ClipFolder() / name).string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace tp::video::test
