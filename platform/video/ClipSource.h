#pragma once
// Where a clip's time line (and, in a window, its pictures and sound) comes from.

#include <memory>
#include <string>

namespace tp::video {

class ClipSource {
public:
    virtual ~ClipSource() = default;
    virtual double length() const = 0;  // seconds
    // Playback control, in clip time; a source that only keeps time ignores them.
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Rewind() {}
};

class ClipBackend {
public:
    virtual ~ClipBackend() = default;
    // Opens a clip; on failure returns null and a one-line reason that names the file.
    virtual std::unique_ptr<ClipSource> Open(const std::string& path, double lengthHint,
                                             std::string& error) = 0;
};

}  // namespace tp::video
