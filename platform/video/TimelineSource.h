#pragma once
// The headless clip source: it reads a clip's length and decodes nothing.

#include "platform/video/ClipSource.h"

namespace tp::video {

class TimelineBackend : public ClipBackend {
public:
    // A positive lengthHint (a test's "length" field) is used without opening the file.
    std::unique_ptr<ClipSource> Open(const std::string& path, double lengthHint,
                                     std::string& error) override;
};

}  // namespace tp::video
