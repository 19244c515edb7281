/*
 * Adds a correction to the clip's own elapsed time, and changes it only when the heard sound
 * drifts too far from it.
 */
#include "platform/frontend/PictureClock.h"

namespace tp::frontend {

double PictureClock::At(const void* clip, double clipTime, bool hasSound, double heard) {
    if (clip != clip_ || clipTime < lastClipTime_) {
        clip_ = clip;
        start_ = clipTime;
        offset_ = 0;
    }
    lastClipTime_ = clipTime;
    const double own = clipTime - start_;
    if (hasSound) {
        const double lead = heard - own;
        // The limits are measured from the present offset: at offset 0 a lead of 0.020 is taken
        // over, and a later lead of 0.010 then leaves it alone.
        if (lead > offset_ + kLeadStep || lead < offset_ - kLagLimit) offset_ = lead;
    }
    const double t = own + offset_;
    return t > 0 ? t : 0;
}

}  // namespace tp::frontend
