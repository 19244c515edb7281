/*
 * Drives an engine frame by frame from a list of script commands, on a clock that moves by frames
 * run and not by real time. Run is a loop over Begin and Advance; Advance calls Step until a
 * command has used up a frame, fails, or the list ends. Instant commands therefore share one
 * virtual moment, while waiting commands are stepped again on later calls, with commandFrames_
 * keeping their progress. Engine events and log lines leave through the same trace sink, installed
 * for the runner's lifetime.
 */
#include "apps/runner/HeadlessRunner.h"

#include <fmt/format.h>

#include <cmath>

#include "apps/runner/ObjectPath.h"
#include "platform/engine/Log.h"
#include "platform/ui/DrawLimits.h"
#include "platform/ui/Widgets.h"

namespace tp::runner {

HeadlessRunner::HeadlessRunner(Engine& engine, std::ostream& trace)
    : HeadlessRunner(engine,
                     [&trace](const TraceEvent& e) { trace << TimedTraceLine(e) << '\n'; }) {
    // Kept for flushing alone; with the event-sink constructor it stays null and Flush does
    // nothing.
    trace_ = &trace;
}

HeadlessRunner::HeadlessRunner(Engine& engine, Engine::TraceSink events) : engine_(engine) {
    engine_.SetTraceSink(std::move(events));
    // Log lines go through the engine's Trace, so they reach the sink in order with its other
    // events.
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        engine_.Trace(TraceEvent::Logged(level, std::string(text)));
    });
}

// Both sinks hold references to this object or to the caller's stream, so they must be gone before
// either dies.
HeadlessRunner::~HeadlessRunner() {
    Log::RemoveSink(logSink_);
    engine_.SetTraceSink(nullptr);
}

void HeadlessRunner::Flush() {
    if (trace_ != nullptr) trace_->flush();
}

// Runs the frame at the current time and ticks afterwards, which puts the first frame at 0 and the
// second at 1/60 s.
void HeadlessRunner::Frame() {
    engine_.RunFrame(clock_.Now());
    clock_.Tick();
}

void HeadlessRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) Frame();
}

bool HeadlessRunner::Run(const std::vector<ScriptCommand>& commands, std::string& failure) {
    Begin(commands);
    for (;;) {
        switch (Advance(failure)) {
            case Progress::Running:
                break;
            case Progress::Done:
                return true;
            case Progress::Failed:
                return false;
        }
    }
}

void HeadlessRunner::Begin(std::vector<ScriptCommand> commands) {
    commands_ = std::move(commands);
    next_ = 0;
    commandFrames_ = 0;
    finished_ = false;
    // A later Begin on the same runner carries on from the current time without another launch
    // frame.
    if (clock_.frames() == 0) Frame();  // the launch frame opens the first scene at 0.000
}

// After Done, further calls return Done again and run no frame. On failure next_ stays at the
// failing command.
HeadlessRunner::Progress HeadlessRunner::Advance(std::string& failure) {
    if (finished_) return Progress::Done;
    while (next_ < commands_.size()) {
        const ScriptCommand& cmd = commands_[next_];
        std::string reason;
        bool done = false;
        bool framed = false;
        if (!Step(cmd, done, framed, reason)) {
            failure = fmt::format("{}: {}", cmd.line, Printable(reason));
            Flush();
            return Progress::Failed;
        }
        if (done) {
            ++next_;
            commandFrames_ = 0;
        } else {
            ++commandFrames_;
        }
        // A finished command that ran no frame falls through to the next one within the same call.
        if (framed) return Progress::Running;
    }
    Frame();  // what the last command asked for (a scene load, say) takes effect
    finished_ = true;
    Flush();
    return Progress::Done;
}

bool HeadlessRunner::Step(const ScriptCommand& cmd, bool& done, bool& framed, std::string& reason) {
    using Kind = ScriptCommand::Kind;
    // Instant commands can simply return; the waiting ones clear this when they need another turn.
    done = true;
    switch (cmd.kind) {
        case Kind::Wait:
            // A wait of 0.5 s runs 30 frames, for counts 0 to 29; the 31st step finds 30, runs
            // nothing and ends the command.
            if (commandFrames_ < std::lround(cmd.seconds * kFramesPerSecond)) {
                Frame();
                done = false;
                framed = true;
            }
            return true;
        case Kind::WaitUntilActive: {
            GameObject* o = FindByPathSuffix(engine_, cmd.path);
            // Tested before the time limit, so an object that turns active in the last allowed
            // frame still counts, and a limit of 0 seconds means one look without a frame.
            if (o != nullptr && o->activeInHierarchy()) return true;
            if (commandFrames_ >= std::lround(cmd.seconds * kFramesPerSecond)) {
                reason = fmt::format("'{}' did not become active within {} seconds", cmd.path,
                                     cmd.seconds);
                return false;
            }
            Frame();
            done = false;
            framed = true;
            return true;
        }
        case Kind::Click: {
            GameObject* o = FindByPathSuffix(engine_, cmd.path);
            if (o == nullptr) {
                reason = fmt::format("no object matches '{}'", cmd.path);
                return false;
            }
            auto* button = o->GetComponent<ui::Button>();
            if (button == nullptr) {
                reason = fmt::format("'{}' is not a button", o->Path());
                return false;
            }
            if (!o->activeInHierarchy()) {
                reason = fmt::format("the button '{}' is not active", o->Path());
                return false;
            }
            if (!button->interactable) {
                reason = fmt::format("the button '{}' is not interactable", o->Path());
                return false;
            }
            button->Click();
            return true;
        }
        case Kind::Type: {
            GameObject* o = FindByPathSuffix(engine_, cmd.path);
            auto* field = o != nullptr ? o->GetComponent<ui::InputField>() : nullptr;
            if (field == nullptr) {
                reason = fmt::format("no text field matches '{}'", cmd.path);
                return false;
            }
            if (!o->activeInHierarchy()) {
                reason = fmt::format("the text field '{}' is not active", o->Path());
                return false;
            }
            // Typing replaces the text and raises value-changed, then ends editing.
            const std::string typed(ui::Utf8Prefix(cmd.text, ui::kMaxFieldTextBytes));
            field->text = typed;
            field->onValueChanged.Raise(typed);
            field->onEndEdit.Raise(typed);
            return true;
        }
        case Kind::Screenshot:
            if (!screenshot) {
                reason = "screenshot needs a renderer: run with --render";
                return false;
            }
            return screenshot(cmd.path, reason);
        case Kind::Key:
            if (!key) {
                reason = "key needs a renderer: run with --render";
                return false;
            }
            return key(cmd.path, reason);
    }
    return false;
}

}  // namespace tp::runner
