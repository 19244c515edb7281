#pragma once
// The clips a scene keeps open: the one playing and those that can play right after it. A clip
// holds its decoder and its first pictures while open (tens of MB at 1080p), so a scene that
// knows what can follow opens only that, and lets go of the rest.

#include <vector>

#include "game/EpisodeSteps.h"

class OpenClips {
public:
    // Claims the opening of the scene's clips from the owner's Awake: none opens on its own.
    // False where the engine plays no clips.
    static bool Claim(tp::Component& owner);
    // Opens each wanted clip; one wanted no more closes at the next call, so one let go as it
    // switched off has had a step to rewind and closing it never waits. One still playing or on
    // screen stays until a later call.
    void KeepOnly(std::vector<ClipRef> wanted);

private:
    std::vector<ClipRef> open_;      // what can play next, opened at the last call
    std::vector<ClipRef> retiring_;  // no longer wanted; closed at the next call
};

// Which of an episode's clips can play right after each one, declared by its manager: the clip
// its end plays, the answers of the question it asks and, for a failure clip, the answers of its
// question, still open (the failure clip itself among them, as a wrong answer plays it again).
class ClipsAhead {
public:
    void After(const ClipRef& clip, std::vector<ClipRef> next);
    // From the owner's Awake, once every clip's followers are declared: claims the scene's clip
    // opening and keeps open the first clip's. Without it (no clips play) Playing does nothing.
    void Open(tp::Component& owner, const ClipRef& first);
    // The clip that plays now: it and what can follow it are kept open, the others let go, and
    // those that can follow are cued as it nears its end.
    void Playing(const ClipRef& clip);

private:
    struct Step {
        ClipRef clip;
        std::vector<ClipRef> next;
    };
    std::vector<Step> steps_;
    OpenClips open_;
    bool claimed_ = false;
};
