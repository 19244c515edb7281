/*
 * Answers two questions about a clip, each opening the file afresh and closing it before
 * returning. The length probe works from the container and reads packets only when the header
 * falls short; the play check runs a real decoder as far as one picture.
 */
#include "platform/video/ffmpeg/ClipProbe.h"

#include "platform/video/ffmpeg/AvError.h"
#include "platform/video/ffmpeg/AvHandles.h"
#include "platform/video/ffmpeg/ClipDecoder.h"
#include "platform/video/ffmpeg/ClipFile.h"
#include "platform/video/ffmpeg/StreamLength.h"
#include "platform/video/ffmpeg/StreamShape.h"

namespace tp::video {

std::optional<double> ProbeClipLength(const std::string& path, std::string& error,
                                      DisplayShape* shape) {
    if (std::string problem = ClipFileProblem(path); !problem.empty()) {
        error = path + ": cannot open: " + problem;
        return std::nullopt;
    }
    AVFormatContext* raw = nullptr;
    PrefixFfmpegLog();
    int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = path + ": cannot open: " + AvErrorText(result);
        return std::nullopt;
    }
    // A failed avformat_open_input frees the context itself, so ownership is taken only after
    // success.
    FormatPtr format(raw);

    // Most containers state the length in their header; only the rest need packets read.
    int video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    std::optional<double> length = ClipLengthOf(*format, video);
    const bool sized = video >= 0 && format->streams[video]->codecpar->width > 0;
    // A header with a length but width 0 is enough for a caller that passes no shape, and needs
    // the packet scan for one that does.
    if (video < 0 || !length || (shape != nullptr && !sized)) {
        result = avformat_find_stream_info(format.get(), nullptr);
        if (result < 0) {
            error = path + ": cannot read stream info: " + AvErrorText(result);
            return std::nullopt;
        }
        // Reading packets can reveal streams the header did not list, so the choice is made again.
        video = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        length = ClipLengthOf(*format, video);
    }
    if (video < 0) {
        error = path + ": has no video stream";
        return std::nullopt;
    }
    if (shape != nullptr) *shape = ShapeOfStream(*format, *format->streams[video], nullptr);
    // Here shape is already filled, even though the result is empty and error is set.
    if (!length) error = path + ": does not state its length";
    return length;
}

bool ClipOpensForPlay(const std::string& path, std::string& error) {
    auto decoder = ClipDecoder::Open(path, AudioFormat{}, error);
    return decoder != nullptr && decoder->DecodeFirstFrame(error) != nullptr;
}

}  // namespace tp::video
