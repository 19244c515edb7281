#pragma once
// The metrics file: one JSON line for each presented frame and each input event, so latencies
// can be worked out from outside, also while the game runs (every line is written out at once).
// "wall" counts seconds from the program's static initialisation, just before main; a frame's
// "wall" is when it is on screen (the refresh it was presented for, where the shell knows it) and
// its "presented" when the present was done. The first
// line, {"type": "start", "monotonic": S}, places that instant on the system's monotonic clock
// (CLOCK_MONOTONIC on Linux), so another program can put the lines on its own clock.

#include <fstream>
#include <string>
#include <string_view>

#include "platform/frontend/FrameLog.h"

namespace tp::frontend {

// Seconds since the program's static initialisation.
double WallSeconds();
// That instant, in seconds of the steady clock's own epoch.
double WallZeroSteadySeconds();

class Metrics : public FrameLog {
public:
    // False with a reason naming the file when it cannot be written.
    bool Open(const std::string& file, std::string& error);
    bool enabled() const { return out_.is_open(); }

    void Frame(double gameTime, std::string_view clip, int frame, double decodeMs, double drawMs,
               double shownAt) override;
    void Input(std::string_view kind, std::string_view detail, double gameTime) override;
    // Whether every line so far reached the file; false with a reason naming it (a full disk).
    bool Check(std::string& error);

private:
    std::string file_;
    std::ofstream out_;
};

}  // namespace tp::frontend
