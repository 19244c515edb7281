/*
 * Passes the selected clip's audio to the device's reads. The mutex stays held through the whole
 * ReadAudio call, so Forget cannot return while a read still uses the clip.
 */
#include "platform/video/SoundRoute.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/video/ffmpeg/FfmpegClip.h"

namespace tp::video {

void SoundRoute::Select(FfmpegClip* clip) {
    std::lock_guard lock(mutex_);
    clip_ = clip;
}

void SoundRoute::Forget(const FfmpegClip* clip) {
    std::lock_guard lock(mutex_);
    if (clip_ == clip) clip_ = nullptr;
}

FfmpegClip* SoundRoute::selected() const {
    std::lock_guard lock(mutex_);
    return clip_;
}

void SoundRoute::SetLoudness(float loudness) {
    // Stored in 256ths, rounded to nearest: 0.5 becomes 128.
    gain_.store(static_cast<int>(std::lround(loudness * 256.0f)));
}

void SoundRoute::Read(void* dst, std::size_t bytes) {
    std::size_t got = 0;
    {
        std::lock_guard lock(mutex_);
        if (clip_ != nullptr) got = clip_->ReadAudio(dst, bytes);
    }
    // If 1000 of 4096 bytes arrive, the last 3096 are zeroed.
    if (got < bytes) std::memset(static_cast<std::uint8_t*>(dst) + got, 0, bytes - got);
}

}  // namespace tp::video
