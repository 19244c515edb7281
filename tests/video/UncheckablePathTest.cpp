// Clip paths that cannot even be checked (a symlink loop, a name longer than the system
// allows) are a clip that cannot be opened, in both timings and with or without a length.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/video/FfmpegBackend.h"

namespace {

namespace fs = std::filesystem;
using tp::video::FfmpegBackend;

TEST(UncheckablePath, IsACannotOpenErrorNeverAThrow) {
    const fs::path dir =
        fs::temp_directory_path() / ("tp-uncheckable-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::create_symlink("loop.mp4", dir / "loop.mp4");
    const std::string paths[] = {(dir / "loop.mp4").string(),
                                 (dir / (std::string(300, 'a') + ".mp4")).string()};
    for (const std::string& path : paths) {
        for (auto timing : {FfmpegBackend::Timing::RealTime, FfmpegBackend::Timing::Exact}) {
            for (double hint : {0.0, 5.0}) {
                SCOPED_TRACE(path.substr(dir.string().size()) + " hint " + std::to_string(hint));
                FfmpegBackend backend(timing);
                std::string error;
                std::unique_ptr<tp::video::ClipSource> clip;
                EXPECT_NO_THROW(clip = backend.Open(path, hint, error));
                EXPECT_EQ(clip, nullptr);
                EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
            }
        }
    }
    fs::remove_all(dir);
}

}  // namespace
