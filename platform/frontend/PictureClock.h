#pragma once
// The clip time a picture is picked for. It is the clip's own time (the game clock, which steps
// with the display) moved towards the heard sound only when the two part by a clear margin:
// following every wobble of the sound device's clock would shift pictures between display
// frames (one held a display frame longer, the next shown one early), and waiting for a new
// clip's sound, first heard up to a device buffer after the clip starts, would hold its first
// picture that much longer.
//
// A clip's time counts from the first picture asked for: a clip started by an answer between two
// frames has its start stamped with the frame before, and would otherwise show its first picture
// for one display frame only.

namespace tp::frontend {

class PictureClock {
public:
    // Sound heard this far ahead of the picture moves the picture to it.
    static constexpr double kLeadStep = 0.015;
    // Sound this far behind the picture makes the picture wait for it.
    static constexpr double kLagLimit = 0.1;

    // The picture's time for the clip `clip` at clipTime. `heard` is where its sound is being
    // heard, when hasSound. A clip other than the last one, or the last one started again,
    // starts in step with its own time.
    double At(const void* clip, double clipTime, bool hasSound, double heard);

private:
    const void* clip_ = nullptr;
    double lastClipTime_ = 0;
    double start_ = 0;   // the clip's time at its first picture
    double offset_ = 0;  // added to the time since then
};

}  // namespace tp::frontend
