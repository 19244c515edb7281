/*
 * Takes the clip's length from the first usable container field, the video stream's or else the
 * file's, as seconds.
 */
#include "platform/video/ffmpeg/StreamLength.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>

namespace tp::video {

std::optional<double> ClipLengthOf(const AVFormatContext& format, int videoStream) {
    if (videoStream >= 0 && static_cast<unsigned>(videoStream) < format.nb_streams) {
        const AVStream& stream = *format.streams[videoStream];
        if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0 && stream.time_base.num > 0 &&
            stream.time_base.den > 0) {
            // Ticks times the time base: 900000 ticks of 1/90000 s make 10 seconds.
            double seconds = static_cast<double>(stream.duration) * av_q2d(stream.time_base);
            if (std::isfinite(seconds) && seconds > 0) return seconds;
        }
    }
    // The file's duration counts microseconds: 2500000 gives 2.5.
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return static_cast<double>(format.duration) / AV_TIME_BASE;
    return std::nullopt;
}

}  // namespace tp::video
