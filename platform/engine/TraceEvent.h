#pragma once
// One event of the trace: what happened, its fields, and the game time it happened at. The
// trace's text is one rendering of these (see docs/play-script.md); programs that act on the
// trace read the events.

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace tp {

enum class TraceKind {
    SceneLoaded,      // scene (-1 for a scene opened alone), subject: the scene's name
    ClipStarted,      // subject: the clip's object name
    ClipEnded,        // subject: the clip's object name
    ObjectOn,         // subject: the object's full path
    ObjectOff,        // subject: the object's full path
    Instantiated,     // subject: the new root's full path
    Destroyed,        // subject: the object's full path
    ColorSet,         // subject: the image's full path, color
    NeedsConnection,  // subject: the scene the menu did not start
    Logged,           // level, text: a log console line
    AdSkipped,        // a warning (level, text): the call for the ad manager in subject is
                      // skipped, as none is live
    AdNetwork,        // subject: the network, text: the call or event with its arguments
    PageVisibility,   // flag: hidden
    PageTurned,       // flag: upright
};

struct TraceEvent {
    TraceKind kind = TraceKind::Logged;
    double time = 0.0;  // the game's unscaled time at the last frame run (0 before the first)
    std::string subject;
    std::string text;
    int scene = -1;
    LogLevel level = LogLevel::Info;
    bool flag = false;
    std::array<float, 4> color{};

    static TraceEvent SceneLoaded(int scene, std::string name);
    static TraceEvent Of(TraceKind kind, std::string subject);
    static TraceEvent ColorSet(std::string path, std::array<float, 4> color);
    static TraceEvent Logged(LogLevel level, std::string text);
    static TraceEvent AdSkipped(std::string call);
    static TraceEvent AdNetwork(std::string network, std::string text);
    static TraceEvent Page(TraceKind kind, bool flag);
};

// The event as a trace line, without its time: "play Tape1Scene1".
std::string TraceLine(const TraceEvent& event);
// The event as the trace prints it: "7.017 play Tape1Scene1".
std::string TimedTraceLine(const TraceEvent& event);
// A printed line without its time (the whole line when it has none).
std::string_view UntimedTraceLine(std::string_view line);

}  // namespace tp
