#pragma once
// The sound format clips deliver: interleaved signed 16-bit samples in native byte order (what
// SDL calls AUDIO_S16SYS), sampleRate frames a second, channels samples in each frame.

namespace tp::video {

struct AudioFormat {
    int sampleRate = 48000;
    int channels = 2;

    int bytesPerFrame() const { return channels * 2; }
};

}  // namespace tp::video
