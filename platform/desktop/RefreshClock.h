#pragma once
// The display's refreshes, for a window whose present does not wait for one (SDL's software
// renderer, or a driver without vsync). Each frame is made a little ahead of a refresh and
// presented on it, so a 30 fps clip holds each picture for exactly two 60 Hz refreshes however
// long each frame took to make, and a frame is shown at the refresh it was made for.
//
// Times are seconds on the shell's steady clock. The lead (how long before its refresh a frame
// is begun) follows how long frames take: it grows at once after a slow frame and shrinks
// slowly after fast ones.

namespace tp::desktop {

class RefreshClock {
public:
    static constexpr double kMinLead = 0.002;
    // What a frame's making is allowed beyond its own time, for the wake-up and the present.
    static constexpr double kMargin = 0.0015;

    // The grid has a refresh at `origin` and every 1/hz from it.
    RefreshClock(int hz, double origin);

    // The first refresh a frame begun at `now` can be ready for, after `after` (the refresh of
    // the frame before, or anything earlier for the first).
    double NextRefresh(double now, double after) const;
    // When to begin making the frame for `refresh`.
    double BeginFor(double refresh) const { return refresh - lead_; }
    // A frame took `seconds` from its beginning to its present.
    void Made(double seconds);

    double period() const { return period_; }
    double lead() const { return lead_; }

private:
    double period_;
    double origin_;
    double lead_;
};

}  // namespace tp::desktop
