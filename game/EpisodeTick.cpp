/*
 * Awake sets the tick either way, overriding the state saved in the scene; without a profile
 * service the tick is hidden.
 */
#include "game/EpisodeTick.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PlayerProfile.h"

void EpisodeTick::Awake() {
    const auto* profile = engine().Service<tp::PlayerProfile>();
    if (tick) tick->SetActive(profile != nullptr && profile->finished(episode));
}

void EpisodeTick::Lint(std::vector<std::string>& problems) const {
    ReportUnset(*this, {{"episode", !episode.empty()}, {"tick", static_cast<bool>(tick)}},
                problems);
}
