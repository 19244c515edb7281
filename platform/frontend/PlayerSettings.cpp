/*
 * Keeps volume, mute and subtitles in memory and writes each change straight through to the
 * profile service when the engine has one; without it the header's defaults apply and changes last
 * as long as this object.
 */
#include "platform/frontend/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/PlayerProfile.h"

namespace tp::frontend {

PlayerSettings::PlayerSettings(Engine& engine) : engine_(engine) {
    if (const auto* profile = engine_.Service<PlayerProfile>()) {
        volume_ = profile->volume();
        muted_ = profile->muted();
        subtitles_ = profile->subtitles();
    }
}

void PlayerSettings::ChangeVolume(float delta) {
    // Rounding to tenths keeps float error from building up over many steps; a delta under 0.05 is
    // lost, as 0.5 + 0.04 rounds back to 0.5.
    volume_ = std::clamp(std::round((volume_ + delta) * 10.0f) / 10.0f, 0.0f, 1.0f);
    if (delta > 0) muted_ = false;
    volumeChangedAt_ = engine_.unscaledTime();
    if (auto* profile = engine_.Service<PlayerProfile>()) {
        profile->SetVolume(volume_);
        profile->SetMuted(muted_);
    }
}

void PlayerSettings::ToggleMute() {
    muted_ = !muted_;
    volumeChangedAt_ = engine_.unscaledTime();
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetMuted(muted_);
}

void PlayerSettings::ToggleSubtitles() {
    subtitles_ = !subtitles_;
    if (auto* profile = engine_.Service<PlayerProfile>()) profile->SetSubtitles(subtitles_);
}

}  // namespace tp::frontend
