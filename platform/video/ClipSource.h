#pragma once
// Where a clip's time line (and, in a window, its pictures and sound) comes from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/PictureFormat.h"

namespace tp::video {

// A decoded picture, lent by its source until the source's next call. width and height are
// its stored size; format.shape is the size and turn it is shown at.
struct Picture {
    int width = 0;
    int height = 0;
    int number = 0;  // 0 for the first frame, in presentation order
    PictureFormat format;
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};  // one for Xrgb
    int pitches[3] = {0, 0, 0};                                   // bytes per row
};

class ClipSource {
public:
    ClipSource();
    virtual ~ClipSource() = default;
    ClipSource(const ClipSource&) = delete;
    ClipSource& operator=(const ClipSource&) = delete;
    // Never the same for two sources of one process, even where one takes the memory of
    // another that was closed, so "the picture shown already" cannot be mistaken.
    std::uint64_t serial() const { return serial_; }
    virtual double length() const = 0;  // seconds
    // Playback control, in clip time; a source that only keeps time ignores them.
    virtual void Start() {}
    virtual void Stop() {}
    virtual void Rewind() {}
    // The clip may start soon (it can follow the one ending now): a source that holds little
    // but its first picture while it waits gets ready to give the pictures after it, so that
    // starting does not wait for decoding, which under load can hold the second picture.
    virtual void Cue() {}
    // Holds the clip where it is (a paused game); Start resumes it.
    virtual void Pause() {}
    // The clip plays on, but one started later has the screen and the sound. Nothing asks for
    // its pictures or sound again before its next Rewind, so a source may give back what
    // decoding takes and keep only its time.
    virtual void Offscreen() {}
    // True once a source that plays on its own clock (a browser's video element) has shown its
    // last frame; the clip then ends even before its length has passed in game time.
    virtual bool reachedEnd() const { return false; }

    // What a front end shows and follows; a source without pictures gives none.
    // The picture due at clipTime, or null.
    virtual const Picture* PictureAt(double clipTime) {
        (void)clipTime;
        return nullptr;
    }
    // How far the sound has been played, in clip seconds; negative when the sound does not lead
    // the picture (there is none, or all of it has been played).
    virtual double soundClock() const { return -1; }
    // The size the clip is shown at (pixel aspect and turn applied), as its file states it;
    // 0 x 0 when the source has not read it.
    virtual DisplayShape displayShape() const { return {}; }

private:
    std::uint64_t serial_;
};

// Whether a set of clips can play where the player is now.
enum class ClipReach {
    Checking,         // the backend is looking; ask again in a later frame
    Playable,         // every clip can play
    NeedsConnection,  // some clip is neither on this device nor reachable without a network
};

// A set of clips a front end may keep for play without a network (an episode's), by its name.
struct KeepOffer {
    std::string name;
    std::vector<std::string> paths;
};

class ClipBackend {
public:
    virtual ~ClipBackend() = default;
    // Opens a clip; on failure returns null and a one-line reason that names the file.
    virtual std::unique_ptr<ClipSource> Open(const std::string& path, double lengthHint,
                                             std::string& error) = 0;
    // Whether every one of these clips can play now. Files on disk always can; a browser
    // offline plays only the clips it keeps whole. A backend that has to look first answers
    // Checking and looks; asked again with the same clips, it answers what it found.
    virtual ClipReach CanPlay(const std::vector<std::string>& paths) {
        (void)paths;
        return ClipReach::Playable;
    }
    // The sets the player may keep for offline play, offered while a screen (the menu) is up;
    // an empty list withdraws the offer. A backend that keeps nothing ignores it.
    virtual void OfferKeeping(const std::vector<KeepOffer>& offers) { (void)offers; }

    // Clip control, for a front end that shows and plays the clips in real time; a backend that
    // only keeps time ignores it.
    // Holds every playing clip (and its sound) while the game is paused; resumes them after.
    virtual void SetPaused(bool paused) { (void)paused; }
    // The gain of the clips' sound: the player's volume curve, 0 when muted.
    virtual void SetLoudness(float loudness) { (void)loudness; }
    // The clip on screen while it plays, the one heard (null: silence). Called every frame.
    virtual void Hear(ClipSource* source) { (void)source; }
    // True while the clip shown cannot go on (its start waits for its first frame, its playback
    // for data, or a tap where playback was refused): the game holds until it can.
    virtual bool holding() const { return false; }
    // The shape of the picture a source shows itself (a browser's element), once it has one;
    // false before that, and where pictures come from ClipSource::PictureAt instead.
    virtual bool PictureShape(const ClipSource& source, int& width, int& height) const {
        (void)source, (void)width, (void)height;
        return false;
    }
};

}  // namespace tp::video
