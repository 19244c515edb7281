#pragma once
// Clips decoded by FFmpeg, for a front end that shows pictures. Every clip is opened with its
// first frame decoded, so a switch shows the new clip on the very next frame.
//
// Two timings: real time opens each clip on a thread of its own (a scene's clips open side by
// side; the first use waits), decodes ahead on the clip's worker thread and lets the sound lead;
// exact decodes on the calling thread up to the asked time, so a run on a virtual clock always
// shows the same frames.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/video/ClipSource.h"
#include "platform/video/SoundRoute.h"
#include "platform/video/ffmpeg/AudioFormat.h"

namespace tp {
class Engine;
}

namespace tp::video {

class FfmpegBackend : public ClipBackend {
public:
    enum class Timing { RealTime, Exact };
    explicit FfmpegBackend(Timing timing, AudioFormat sound = {});
    ~FfmpegBackend() override;

    // A positive lengthHint (a test's "length" field) sets the length; without the file the
    // clip only keeps time.
    std::unique_ptr<ClipSource> Open(const std::string& path, double lengthHint,
                                     std::string& error) override;

    Timing timing() const;
    const AudioFormat& soundFormat() const;
    // The heard clip; the audio device reads through it.
    SoundRoute& sound();
    // Makes this source the heard one (null, or a source from elsewhere: silence). Called every
    // frame; it also takes in the rewinds finished in the background, freeing what they let go.
    void Hear(ClipSource* source) override;
    void SetPaused(bool paused) override;
    // Scales the sound the route hands the audio device.
    void SetLoudness(float loudness) override;
    bool paused() const;

    // What the real-time clips' decoding holds: open decoders and frames decoded ahead, over the
    // clips not rewinding or opening at the moment. A clip stopped holds one decoder and none
    // ahead; one gone off screen while it plays, neither.
    struct Held {
        int decoders = 0;
        std::size_t framesQueued = 0;
    };
    Held held() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// Replaces the engine's clip source with decoded clips from clipRoot (before the engine boots).
std::shared_ptr<FfmpegBackend> InstallDecodedVideo(tp::Engine& engine,
                                                   std::filesystem::path clipRoot,
                                                   FfmpegBackend::Timing timing);

}  // namespace tp::video
