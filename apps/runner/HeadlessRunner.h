#pragma once
// Plays the game on a virtual clock at 60 frames a second, following a play script, and
// writes the trace: one event a line, the virtual time with three decimals first.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "apps/runner/PlayScript.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace tp::runner {

inline constexpr int kFramesPerSecond = 60;

class HeadlessRunner {
public:
    HeadlessRunner(Engine& engine, std::ostream& trace);
    ~HeadlessRunner();

    // Advances one frame of the virtual clock.
    void Frame();
    void Frames(long count);
    double now() const { return clock_.Now(); }

    // Runs the commands; on a failure, reason holds "LINE: reason" and the result is false.
    bool Run(const std::vector<ScriptCommand>& commands, std::string& failure);

    // Called for "screenshot FILE"; without one, the command fails.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Called for "key NAME", a key pressed as the player would; without one, the command fails.
    std::function<bool(const std::string& name, std::string& error)> key;

private:
    bool Execute(const ScriptCommand& cmd, std::string& reason);
    void Line(std::string_view text);

    Engine& engine_;
    std::ostream& trace_;
    VirtualClock clock_{kFramesPerSecond};
    int logSink_ = 0;
};

}  // namespace tp::runner
