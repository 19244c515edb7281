/*
 * Feeds an SDL audio device from the sound route through a callback that SDL runs on its own
 * thread. Open stores the route and starts the device, Callback fills each buffer and stamps the
 * time, and heardLag turns that stamp into the sound still unheard. The stamp is atomic because
 * both threads use it, and the route must outlive the open device.
 */
#include "platform/desktop/AudioOut.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tp::desktop {

AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open(video::SoundRoute& route, const video::AudioFormat& format, std::string& error) {
    Close();
    route_ = &route;
    SDL_AudioSpec want{};
    want.freq = format.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = 1024;
    want.callback = &AudioOut::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The clips are resampled to this format, so the device must take it as it is.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return false;
    }
    // One buffer's duration: 1024 samples at 48000 Hz give about 0.021 s.
    latency_ = static_cast<double>(got.samples) / got.freq;
    // SDL opens devices paused; callbacks start only here, once the latency is set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOut::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
}

namespace {
long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

double AudioOut::heardLag() const {
    const long long last = lastRead_.load();
    if (device_ == 0 || last == 0) return latency_;
    const double since = static_cast<double>(NowNs() - last) / 1e9;
    // With 0.021 s of latency and 0.005 s since the read, 0.016 s remain; a late callback holds it
    // at 0.
    return std::clamp(latency_ - since, 0.0, latency_);
}

void AudioOut::Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<AudioOut*>(userdata);
    self->lastRead_.store(NowNs());
    const auto bytes = static_cast<std::size_t>(len);
    self->route_->Read(stream, bytes);
    const int gain = self->route_->gain();
    if (gain >= 256) return;
    // Samples are 16-bit; scale them in place (a perceptual curve: the square of the volume).
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::int16_t s;
        std::memcpy(&s, stream + i, 2);
        // The product needs int: 1000 at gain 64 gives 64000, then 250.
        s = static_cast<std::int16_t>((static_cast<int>(s) * gain) / 256);
        std::memcpy(stream + i, &s, 2);
    }
}

}  // namespace tp::desktop
