/*
 * Finds the clip to draw and the time of its picture. The time starts at 0 and stays there for a
 * clip that is neither playing nor ended.
 */
#include "platform/frontend/ClipOnScreen.h"

namespace tp::frontend {

video::VideoPlayer* ShownClip(const Engine& engine) {
    const auto* system = engine.Service<video::VideoSystem>();
    video::VideoPlayer* player = system != nullptr ? system->onScreen() : nullptr;
    if (player == nullptr || !player->gameObject()->activeInHierarchy() ||
        player->source() == nullptr)
        return nullptr;
    return player;
}

std::optional<ClipOnScreen> FindClipOnScreen(Engine& engine, PictureClock& clock,
                                             double soundLatency, double lookAhead) {
    video::VideoPlayer* player = ShownClip(engine);
    if (player == nullptr) return std::nullopt;
    ClipOnScreen on{player, player->source(), 0};
    if (player->isPlaying()) {
        // The picture follows the sound as it is heard, within the clock's margins.
        const double heard = on.source->soundClock();
        // The sign is tested before the latency comes off: a sound clock of 0.02 with 0.05 latency
        // still passes true, along with a heard time of -0.03.
        on.time =
            clock.At(on.source, player->clipTime(), heard >= 0, heard - soundLatency) + lookAhead;
    } else if (player->ended()) {
        on.time = on.source->length();
    }
    return on;
}

}  // namespace tp::frontend
