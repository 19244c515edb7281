#pragma once
// Sound out through SDL audio: the heard clip's samples, scaled by the route's gain (the
// volume, silent when muted). The clip's own clock follows what the device has taken.

#include <atomic>
#include <string>

#include <SDL.h>

#include "platform/video/SoundRoute.h"
#include "platform/video/ffmpeg/AudioFormat.h"

namespace tp::desktop {

class AudioOut {
public:
    AudioOut() = default;
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Opens the default device in the clips' sound format; false with a reason when there is none.
    bool Open(video::SoundRoute& route, const video::AudioFormat& format, std::string& error);
    void Close();

    // Seconds of sound the device holds between taking it and playing it.
    double latency() const { return latency_; }
    // How far behind the sound read so far the player's ear is now: the device takes sound in
    // whole buffers, so this shrinks from latency() towards 0 until the next buffer is taken.
    double heardLag() const;

private:
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    video::SoundRoute* route_ = nullptr;
    std::atomic<long long> lastRead_{0};  // steady clock nanoseconds of the last callback
    double latency_ = 0;
};

}  // namespace tp::desktop
