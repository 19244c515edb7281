/*
 * Builds trace events and turns them into text. The factories fill only the fields their kind uses
 * and leave the others at their defaults; TraceLine then picks the fields to print by kind.
 * TimedTraceLine puts the time in front, and UntimedTraceLine takes such a prefix off again, so
 * the two must agree on three decimals and one space.
 */
#include "platform/engine/TraceEvent.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace tp {

TraceEvent TraceEvent::SceneLoaded(int scene, std::string name) {
    TraceEvent e = Of(TraceKind::SceneLoaded, std::move(name));
    e.scene = scene;
    return e;
}

TraceEvent TraceEvent::Of(TraceKind kind, std::string subject) {
    TraceEvent e;
    e.kind = kind;
    e.subject = std::move(subject);
    return e;
}

TraceEvent TraceEvent::ColorSet(std::string path, std::array<float, 4> color) {
    TraceEvent e = Of(TraceKind::ColorSet, std::move(path));
    e.color = color;
    return e;
}

TraceEvent TraceEvent::Logged(LogLevel level, std::string text) {
    TraceEvent e;
    e.kind = TraceKind::Logged;
    e.level = level;
    e.text = std::move(text);
    return e;
}

// Starts as a logged warning, so TraceLine prints it like one. The text is formatted before call
// is moved into subject; the other order would format a moved-from string.
TraceEvent TraceEvent::AdSkipped(std::string call) {
    TraceEvent e =
        Logged(LogLevel::Warning, fmt::format("no ad manager is live: {} is skipped", call));
    e.kind = TraceKind::AdSkipped;
    e.subject = std::move(call);
    return e;
}

TraceEvent TraceEvent::AdNetwork(std::string network, std::string text) {
    TraceEvent e = Of(TraceKind::AdNetwork, std::move(network));
    e.text = std::move(text);
    return e;
}

// Meant for PageVisibility and PageTurned, the kinds whose line depends on the flag.
TraceEvent TraceEvent::Page(TraceKind kind, bool flag) {
    TraceEvent e;
    e.kind = kind;
    e.flag = flag;
    return e;
}

std::string TraceLine(const TraceEvent& e) {
    switch (e.kind) {
        case TraceKind::SceneLoaded:
            // A negative scene number prints as a dash: "scene - Menu" against "scene 2 Menu".
            return fmt::format("scene {} {}",
                               e.scene < 0 ? std::string("-") : std::to_string(e.scene), e.subject);
        case TraceKind::ClipStarted:
            return "play " + e.subject;
        case TraceKind::ClipEnded:
            return "end " + e.subject;
        case TraceKind::ObjectOn:
            return "on " + e.subject;
        case TraceKind::ObjectOff:
            return "off " + e.subject;
        case TraceKind::Instantiated:
            return "new " + e.subject;
        case TraceKind::Destroyed:
            return "destroy " + e.subject;
        case TraceKind::ColorSet: {
            // printf's rounding, as the trace has always had it.
            char buf[128];
            std::snprintf(buf, sizeof buf, " %.3f %.3f %.3f %.3f", e.color[0], e.color[1],
                          e.color[2], e.color[3]);
            return "color " + e.subject + buf;
        }
        case TraceKind::NeedsConnection:
            return "needs connection " + e.subject;
        case TraceKind::Logged:
        case TraceKind::AdSkipped:
            return fmt::format("{} {}", LogLevelName(e.level), e.text);
        case TraceKind::AdNetwork:
            return fmt::format("sdk {} {}", e.subject, e.text);
        case TraceKind::PageVisibility:
            return e.flag ? "page hidden" : "page shown";
        case TraceKind::PageTurned:
            return e.flag ? "page upright" : "page on its side";
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return {};
}

std::string TimedTraceLine(const TraceEvent& e) {
    // A time of 7.0174 prints as "7.017".
    return fmt::format("{:.3f} {}", e.time, TraceLine(e));
}

std::string_view UntimedTraceLine(std::string_view line) {
    // A time is digits, a point and three decimals, then a space.
    const size_t point = line.find('.');
    // For "7.017 play Tape1Scene1" the point is at 1, so the space must be at 5 and the result
    // starts at 6. The size check comes before the index, so a short line such as "7.0" is
    // returned whole.
    if (point == 0 || point == std::string_view::npos || line.size() < point + 5 ||
        line[point + 4] != ' ')
        return line;
    // Everything before the space except the point must be a digit, so text that merely contains a
    // point keeps its start.
    for (size_t i = 0; i < point + 4; ++i)
        if (i != point && (line[i] < '0' || line[i] > '9')) return line;
    // The result is a view into the caller's characters and lasts no longer than they do.
    return line.substr(point + 5);
}

}  // namespace tp
