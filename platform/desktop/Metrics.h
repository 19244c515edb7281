#pragma once
// The metrics file: one JSON line for each presented frame and each input event, so latencies
// can be worked out from outside. Wall time counts from the process start.

#include <fstream>
#include <string>
#include <string_view>

namespace tp::desktop {

// Seconds since the process started (the first call to it in main, at the latest).
double WallSeconds();

class Metrics {
public:
    // False with a reason naming the file when it cannot be written.
    bool Open(const std::string& file, std::string& error);
    bool enabled() const { return out_.is_open(); }

    void Frame(double gameTime, std::string_view clip, int frame, double decodeMs, double drawMs);
    void Input(std::string_view kind, std::string_view detail, double gameTime);

private:
    std::ofstream out_;
};

}  // namespace tp::desktop
