#pragma once
// The player's own settings: volume, mute and subtitles, read from the player's profile when
// the front end starts and kept in it as they change.

#include "platform/engine/Engine.h"

namespace tp::frontend {

class PlayerSettings {
public:
    explicit PlayerSettings(Engine& engine);

    float volume() const { return volume_; }  // 0 to 1
    bool muted() const { return muted_; }
    // The gain the player hears: the square of the volume (a perceptual curve), 0 when muted.
    float loudness() const { return muted_ ? 0.0f : volume_ * volume_; }
    bool subtitles() const { return subtitles_; }
    double volumeChangedAt() const { return volumeChangedAt_; }  // unscaled time, < 0 never

    // The volume in steps of a tenth, from 0 to 1; turning it up unmutes.
    void ChangeVolume(float delta);
    void ToggleMute();
    void ToggleSubtitles();

private:
    Engine& engine_;
    float volume_ = 1.0f;
    bool muted_ = false;
    bool subtitles_ = true;
    double volumeChangedAt_ = -1;
};

}  // namespace tp::frontend
