#include "apps/runner/HeadlessRunner.h"

#include <cmath>

#include <fmt/format.h>

#include "apps/runner/ObjectPath.h"
#include "platform/engine/Log.h"
#include "platform/ui/Widgets.h"

namespace tp::runner {

HeadlessRunner::HeadlessRunner(Engine& engine, std::ostream& trace)
    : engine_(engine), trace_(trace) {
    engine_.SetTraceSink([this](std::string_view line) { Line(line); });
    logSink_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        Line(fmt::format("{} {}", LogLevelName(level), text));
    });
}

HeadlessRunner::~HeadlessRunner() {
    Log::RemoveSink(logSink_);
    engine_.SetTraceSink(nullptr);
}

void HeadlessRunner::Line(std::string_view text) {
    // Lines between frames carry the time of the last frame run (0 before the first).
    double t = engine_.frame() == 0 ? 0.0 : engine_.unscaledTime();
    trace_ << fmt::format("{:.3f} {}\n", t, text);
}

void HeadlessRunner::Frame() {
    engine_.RunFrame(clock_.Now());
    clock_.Tick();
}

void HeadlessRunner::Frames(long count) {
    for (long i = 0; i < count; ++i) Frame();
}

bool HeadlessRunner::Run(const std::vector<ScriptCommand>& commands, std::string& failure) {
    if (clock_.frames() == 0) Frame();  // the launch frame opens the first scene at 0.000
    for (const auto& cmd : commands) {
        std::string reason;
        if (!Execute(cmd, reason)) {
            failure = fmt::format("{}: {}", cmd.line, Printable(reason));
            trace_.flush();
            return false;
        }
    }
    Frame();  // what the last command asked for (a scene load, say) takes effect
    trace_.flush();
    return true;
}

bool HeadlessRunner::Execute(const ScriptCommand& cmd, std::string& reason) {
    using Kind = ScriptCommand::Kind;
    switch (cmd.kind) {
        case Kind::Wait:
            Frames(std::lround(cmd.seconds * kFramesPerSecond));
            return true;
        case Kind::WaitUntilActive: {
            const long limit = std::lround(cmd.seconds * kFramesPerSecond);
            for (long waited = 0;; ++waited) {
                GameObject* o = FindByPathSuffix(engine_, cmd.path);
                if (o != nullptr && o->activeInHierarchy()) return true;
                if (waited >= limit) {
                    reason = fmt::format("'{}' did not become active within {} seconds", cmd.path,
                                         cmd.seconds);
                    return false;
                }
                Frame();
            }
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
            field->text = cmd.text;
            field->onValueChanged.Raise(cmd.text);
            field->onEndEdit.Raise(cmd.text);
            return true;
        }
        case Kind::Screenshot:
            if (!screenshot) {
                reason = "screenshot needs a renderer: run with --render";
                return false;
            }
            return screenshot(cmd.path, reason);
    }
    return false;
}

}  // namespace tp::runner
