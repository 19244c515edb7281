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
    // The page shows its loading sign or "Tap to play" while the clip shown holds; asked once
    // a frame.
    bool holding() const override;
    // Holds or resumes the playing clips (a paused game, a hidden page).
    void SetPaused(bool paused) override;
    void SetLoudness(float loudness) override;
    // The element's picture, once it has one to show; false for a source that is not a
    // browser clip.
    bool PictureShape(const video::ClipSource& source, int& width, int& height) const override;

private:
    ClipTiming timing_;
};

}  // namespace tp::web
