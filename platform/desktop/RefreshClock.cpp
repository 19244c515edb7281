#include "platform/desktop/RefreshClock.h"

#include <algorithm>
#include <cmath>

namespace tp::desktop {

RefreshClock::RefreshClock(int hz, double origin)
    : period_(1.0 / (hz > 0 ? hz : 60)), origin_(origin), lead_(period_ / 4) {}

double RefreshClock::NextRefresh(double now, double after) const {
    // The first refresh past both, on the grid: a frame begun late skips the refreshes it
    // cannot make rather than presenting them in a rush.
    const double earliest = std::max(now + lead_, after + period_ / 2);
    const double n = std::ceil((earliest - origin_) / period_ - 1e-9);
    return origin_ + n * period_;
}

void RefreshClock::Made(double seconds) {
    const double wanted = seconds + kMargin;
    if (wanted > lead_)
        lead_ = wanted;
    else
        lead_ += (wanted - lead_) / 32;
    lead_ = std::clamp(lead_, kMinLead, period_ - kMinLead);
}

}  // namespace tp::desktop
