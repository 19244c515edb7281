#pragma once
// Plays the game on a virtual clock at 60 frames a second, following a play script, and
// writes the trace: one event a line, the virtual time with three decimals first. The log
// console's lines are events of the trace too.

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
    // Hands each event over instead of writing it.
    HeadlessRunner(Engine& engine, Engine::TraceSink events);
    ~HeadlessRunner();

    // Advances one frame of the virtual clock.
    void Frame();
    void Frames(long count);
    double now() const { return clock_.Now(); }

    // Runs the commands; on a failure, reason holds "LINE: reason" and the result is false.
    bool Run(const std::vector<ScriptCommand>& commands, std::string& failure);

    // The same run a frame at a time, for a front end that returns to its own event loop
    // between frames: Begin, then Advance until it is no longer Running.
    enum class Progress { Running, Done, Failed };
    void Begin(std::vector<ScriptCommand> commands);
    // Carries out commands up to and including the next frame they need.
    Progress Advance(std::string& failure);

    // Called for "screenshot FILE"; without one, the command fails.
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    // Called for "key NAME", a key pressed as the player would; without one, the command fails.
    std::function<bool(const std::string& name, std::string& error)> key;

private:
    // Carries out an instant command, or one frame of a waiting one; done is set once the
    // command is over.
    bool Step(const ScriptCommand& cmd, bool& done, bool& framed, std::string& reason);
    void Flush();

    Engine& engine_;
    std::ostream* trace_ = nullptr;
    VirtualClock clock_{kFramesPerSecond};
    int logSink_ = 0;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;         // the command being carried out
    long commandFrames_ = 0;  // frames it has run so far
    bool finished_ = false;
};

}  // namespace tp::runner
