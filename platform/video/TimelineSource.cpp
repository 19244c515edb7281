/*
 * Supplies clips that carry only a length and a display shape. A positive hint gives the length
 * and leaves the shape at its defaults, 0 x 0 and unturned; otherwise the probe provides both.
 */
#include "platform/video/TimelineSource.h"

#include "platform/video/ffmpeg/ClipProbe.h"

namespace tp::video {
namespace {

class TimelineSource : public ClipSource {
public:
    explicit TimelineSource(double length, DisplayShape shape = {})
        : length_(length), shape_(shape) {}
    double length() const override { return length_; }
    DisplayShape displayShape() const override { return shape_; }

private:
    double length_;
    DisplayShape shape_;
};

}  // namespace

std::unique_ptr<ClipSource> TimelineBackend::Open(const std::string& path, double lengthHint,
                                                  std::string& error) {
    if (lengthHint > 0) return std::make_unique<TimelineSource>(lengthHint);
    DisplayShape shape;
    auto seconds = ProbeClipLength(path, error, &shape);
    // VideoPlayer::Prepare takes null as a failed open and logs the error text.
    if (!seconds) return nullptr;
    return std::make_unique<TimelineSource>(*seconds, shape);
}

}  // namespace tp::video
