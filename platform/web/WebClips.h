#pragma once
// Clips as the page's HTML video elements, decoded by the browser. Opening a clip creates its
// element and loads it until its first frame is ready; the clip that started last is the one
// shown and heard. In real time a clip ends when its element does. A clip that fails for good
// (it cannot load, or nothing arrives for it for long) is one error line and ends at once.

#include <memory>
#include <string>
#include <vector>

#include "platform/video/ClipSource.h"

namespace tp::web {

enum class ClipTiming {
    RealTime,  // a clip ends when its element plays to its end, however long that takes
    Virtual,   // a clip ends when its length (from its metadata) has passed in game time
};

class WebClipBackend : public video::ClipBackend {
public:
    explicit WebClipBackend(ClipTiming timing) : timing_(timing) {}
    std::unique_ptr<video::ClipSource> Open(const std::string& path, double lengthHint,
                                            std::string& error) override;
    // Online, the network brings every clip; offline, only the clips the service worker keeps
    // whole (a picture of the clip and its sound files) can play. The page looks in the
    // worker's store and answers a later ask.
    video::ClipReach CanPlay(const std::vector<std::string>& paths) override;
    // The page offers "keep for offline" for each set while the offer stands.
    void OfferKeeping(const std::vector<video::KeepOffer>& offers) override;

    // True while an opened clip has neither its first frame nor a failure yet.
    static bool preparing();
    // True while the clip shown cannot go on: its start waits for its first frame, its playback
    // waits for data, or the browser refused to play it until a tap. The page shows its loading
    // sign or "Tap to play" meanwhile; asked once a frame.
    static bool holding();
    // Holds or resumes the playing clips (a paused game, a hidden page).
    static void SetPaused(bool paused);
    // The gain of the clips' sound (the player's volume curve, 0 when muted).
    static void SetLoudness(float loudness);
    // The shape of a clip's picture once its element has one to show; false before that, and
    // for a source that is not a browser clip.
    static bool PictureShape(const video::ClipSource* source, int& width, int& height);

private:
    ClipTiming timing_;
};

}  // namespace tp::web
