#include "platform/video/TimelineSource.h"

#include "platform/video/ffmpeg/ClipProbe.h"

namespace tp::video {
namespace {

class TimelineSource : public ClipSource {
public:
    explicit TimelineSource(double length) : length_(length) {}
    double length() const override { return length_; }

private:
    double length_;
};

}  // namespace

std::unique_ptr<ClipSource> TimelineBackend::Open(const std::string& path, double lengthHint,
                                                  std::string& error) {
    if (lengthHint > 0) return std::make_unique<TimelineSource>(lengthHint);
    auto seconds = ProbeClipLength(path, error);
    if (!seconds) return nullptr;
    return std::make_unique<TimelineSource>(*seconds);
}

}  // namespace tp::video
