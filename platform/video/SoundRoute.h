#pragma once
// The one clip that is heard. The main thread picks it; the audio device's thread reads from it.
// A clip leaves the route before it is destroyed, so the device never reads a freed clip.

#include <atomic>
#include <cstddef>
#include <mutex>

namespace tp::video {

class FfmpegClip;

class SoundRoute {
public:
    // The clip to hear from now on, or null for silence. Main thread.
    void Select(FfmpegClip* clip);
    // Drops the clip if it is the one heard. Main thread.
    void Forget(const FfmpegClip* clip);
    FfmpegClip* selected() const;

    // Fills dst with the heard clip's sound, silence where it has none. Audio thread.
    void Read(void* dst, std::size_t bytes);

    // The gain the device applies to what it reads, 0 to 1. Any thread.
    void SetLoudness(float loudness);
    int gain() const { return gain_.load(); }  // out of 256

private:
    std::atomic<int> gain_{256};
    mutable std::mutex mutex_;
    FfmpegClip* clip_ = nullptr;
};

}  // namespace tp::video
