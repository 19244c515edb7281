/*
 * Writes frames and input events as JSON lines, with times measured from one fixed steady-clock
 * instant. Open starts the file; until it succeeds, Frame and Input do nothing. Check reports a
 * write that failed later.
 */
#include "platform/frontend/Metrics.h"

#include <chrono>

#include <nlohmann/json.hpp>

namespace tp::frontend {
namespace {
// The zero of the wall times, set once during static initialisation.
const auto kProcessStart = std::chrono::steady_clock::now();
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

double WallZeroSteadySeconds() {
    return std::chrono::duration<double>(kProcessStart.time_since_epoch()).count();
}

bool Metrics::Open(const std::string& file, std::string& error) {
    file_ = file;
    // Truncates, so lines from an earlier run are lost.
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) {
        error = file + ": cannot write the metrics file";
        return false;
    }
    nlohmann::json j{{"type", "start"}, {"monotonic", WallZeroSteadySeconds()}, {"wall", 0.0}};
    out_ << j.dump() << std::endl;
    return true;
}

void Metrics::Frame(double gameTime, std::string_view clip, int frame, double decodeMs,
                    double drawMs, double shownAt) {
    if (!enabled()) return;
    const double presented = WallSeconds();
    // shownAt is in the steady clock's own seconds, so the zero is taken off: 105.2 with a zero at
    // 100.0 gives 5.2. A negative value means unknown, and the present time stands in.
    const double shown = shownAt >= 0 ? shownAt - WallZeroSteadySeconds() : presented;
    nlohmann::json j{{"type", "frame"},       {"wall", shown},    {"presented", presented},
                     {"game", gameTime},      {"clip", clip},     {"frame", frame},
                     {"decode_ms", decodeMs}, {"draw_ms", drawMs}};
    out_ << j.dump() << std::endl;
}

void Metrics::Input(std::string_view kind, std::string_view detail, double gameTime) {
    if (!enabled()) return;
    nlohmann::json j{{"type", "input"}, {"wall", WallSeconds()}, {"game", gameTime},
                     {"kind", kind},    {"target", detail}};
    out_ << j.dump() << std::endl;
}

bool Metrics::Check(std::string& error) {
    // A file that was not opened counts as no failure here; Open has already reported its own.
    if (!enabled()) return true;
    out_.flush();
    if (out_) return true;
    error = file_ + ": cannot write the metrics file";
    return false;
}

}  // namespace tp::frontend
