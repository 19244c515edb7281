#include "platform/video/TimelineSource.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

namespace tp::video {
namespace {

class TimelineSource : public ClipSource {
public:
    explicit TimelineSource(double length) : length_(length) {}
    double length() const override { return length_; }

private:
    double length_;
};

std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

}  // namespace

bool ProbeClipLength(const std::string& path, double& seconds, std::string& error) {
    AVFormatContext* ctx = nullptr;
    int rc = avformat_open_input(&ctx, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open the clip " + path + ": " + AvError(rc);
        return false;
    }
    rc = avformat_find_stream_info(ctx, nullptr);
    bool ok = rc >= 0 && ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0;
    if (ok) {
        seconds = static_cast<double>(ctx->duration) / AV_TIME_BASE;
    } else {
        error = "cannot read the length of the clip " + path +
                (rc < 0 ? ": " + AvError(rc) : std::string(": no duration"));
    }
    avformat_close_input(&ctx);
    return ok;
}

std::unique_ptr<ClipSource> TimelineBackend::Open(const std::string& path, double lengthHint,
                                                  std::string& error) {
    if (lengthHint > 0) return std::make_unique<TimelineSource>(lengthHint);
    double seconds = 0;
    if (!ProbeClipLength(path, seconds, error)) return nullptr;
    return std::make_unique<TimelineSource>(seconds);
}

}  // namespace tp::video
