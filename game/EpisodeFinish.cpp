/*
 * Start hooks the final clip's end, and each time it fires the episode's name is marked finished
 * in the profile service; with no such service, nothing is recorded.
 */
#include "game/EpisodeFinish.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PlayerProfile.h"

void EpisodeFinish::Start() {
    OnClipEnd(*this, finalClip, "FinalClipEnded", &EpisodeFinish::FinalClipEnded);
}

void EpisodeFinish::FinalClipEnded(tp::video::VideoPlayer*) {
    if (auto* profile = engine().Service<tp::PlayerProfile>()) profile->MarkFinished(episode);
}

void EpisodeFinish::Lint(std::vector<std::string>& problems) const {
    ReportUnset(*this, {{"episode", !episode.empty()}, {"finalClip", static_cast<bool>(finalClip)}},
                problems);
}
