#include "tests/video/ffmpeg/TestClips.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace tp::video::test {
namespace {

namespace fs = std::filesystem;

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tp-clips-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& ClipFolder() {
    static Folder folder;
    return folder.path();
}

struct Recipe {
    const char* file;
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
    static const bool found = std::system("ffmpeg -version > /dev/null 2>&1") == 0;
    return found;
}

std::string TestClipPath(TestClip clip) {
    static std::map<TestClip, std::string> made;
    if (auto it = made.find(clip); it != made.end()) return it->second;
    if (ClipFolder().empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return {};
    }
    Recipe recipe = RecipeFor(clip);
    std::string path = (ClipFolder() / recipe.file).string();
    std::string command = std::string("ffmpeg -nostdin -hide_banner -loglevel error -y ") +
                          recipe.inputs + " " + recipe.codecs + " '" + path + "'";
    if (std::system(command.c_str()) != 0 || !fs::exists(path)) {
        ADD_FAILURE() << "cannot make a test clip: " << command;
        return {};
    }
    made[clip] = path;
    return path;
}

std::string WriteTestFile(const std::string& name, const std::string& bytes) {
    if (ClipFolder().empty()) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return {};
    }
    std::string path = (ClipFolder() / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace tp::video::test
