// A clip file, opened as the game opens one: its length probed for the headless timeline, then
// decoded through the FFmpeg source with exact timing, a picture every tenth of a second for up
// to a second, rewound, and shown from the start again. The bytes live in memory, in an anonymous
// memory file opened by its /proc path, so the source takes the same path as for a clip on disk.
//
// Promises: no crash, hang or sanitizer report; a failure is one line naming the file; a clip
// that opens has a length and shows a whole picture (every byte of its planes readable) at
// any time asked.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/video/FfmpegBackend.h"
#include "platform/video/TimelineSource.h"
#include "platform/video/ffmpeg/AvError.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
using tp::fuzz::Check;

namespace {

int memoryFile = -1;
std::string memoryPath;

void Fill(const std::uint8_t* data, std::size_t size) {
    Check(ftruncate(memoryFile, 0) == 0, "the memory file empties");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(memoryFile, data + done, size - done, static_cast<off_t>(done));
        Check(n > 0, "the memory file takes the clip");
        done += static_cast<std::size_t>(n);
    }
}

// Reads the first and the last row of each plane in full, so a plane shorter than its size
// says is a sanitizer report, without the cost of every pixel of a large picture.
void Touch(const video::Picture& p) {
    Check(p.width > 0 && p.height > 0, "a picture has a size");
    Check(p.format.shape.quarterTurns >= 0 && p.format.shape.quarterTurns <= 3,
          "a picture turns by whole quarters");
    const bool rgb = p.format.layout == video::PixelLayout::Xrgb;
    unsigned sum = 0;
    for (int plane = 0; plane < (rgb ? 1 : 3); ++plane) {
        const int w = rgb ? 4 * p.width : plane == 0 ? p.width : (p.width + 1) / 2;
        const int h = plane == 0 ? p.height : (p.height + 1) / 2;
        Check(p.planes[plane] != nullptr && p.pitches[plane] >= w, "a picture has its planes");
        for (int y : {0, h - 1}) {
            const std::uint8_t* row =
                p.planes[plane] + static_cast<std::ptrdiff_t>(y) * p.pitches[plane];
            for (int x = 0; x < w; ++x) sum += row[x];
        }
    }
    volatile unsigned keep = sum;
    (void)keep;
}

void CheckError(const std::string& error) {
    Check(!error.empty() && error.find(memoryPath) != std::string::npos,
          "a failure names the file");
    Check(error.find('\n') == std::string::npos, "a failure is one line");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    video::SilenceFfmpegLog();  // FFmpeg's own notes on each broken file would flood the run
    memoryFile = memfd_create("tapeplay-fuzz-clip", 0);
    Check(memoryFile >= 0, "a memory file opens");
    memoryPath = "/proc/self/fd/" + std::to_string(memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fill(data, size);
    std::string error;
    if (auto timeline = video::TimelineBackend().Open(memoryPath, 0, error))
        Check(timeline->length() > 0, "a probed clip has a length");
    else
        CheckError(error);

    error.clear();
    video::FfmpegBackend backend(video::FfmpegBackend::Timing::Exact);
    auto clip = backend.Open(memoryPath, 0, error);
    if (!clip) {
        CheckError(error);
        return 0;
    }
    Check(clip->length() > 0, "an open clip has a length");
    clip->Start();
    for (double t = 0; t <= 1.0 && t <= clip->length(); t += 0.1) {
        const video::Picture* picture = clip->PictureAt(t);
        Check(picture != nullptr, "an open clip shows a picture");
        Touch(*picture);
    }
    clip->Rewind();
    const video::Picture* first = clip->PictureAt(0);
    Check(first != nullptr, "a rewound clip shows a picture");
    Touch(*first);
    return 0;
}
