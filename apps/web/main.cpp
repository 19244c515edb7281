// tapeplay in a browser: the game in real time on the page, or, given a play script, the same
// run as the headless runner's on the virtual clock, its trace line for line.
//   tapeplay.js [--seed N] [--dev] [--story NAME] [--script FILE]

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "apps/runner/GameSetup.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/LaunchOptions.h"
#include "apps/runner/PlayScript.h"
#include "apps/web/LineStream.h"
#include "apps/web/PackedStories.h"
#include "platform/engine/Log.h"
#include "platform/web/BrowserPlayer.h"
#include "platform/web/BrowserStorage.h"
#include "platform/web/Page.h"
#include "platform/web/WebClips.h"

namespace {

// Frames run at most between two displayed frames of a script's run, so the page stays live.
constexpr int kScriptFramesPerTick = 600;

struct Launch {
    tp::runner::GameOptions options;
    std::string scriptFile;
};

// The page hands the address's options over as arguments, read as the command line reads its
// own; a story is chosen only by the name of one the build packed, never by a path.
bool ParseArguments(int argc, char** argv, Launch& launch, std::string& error) {
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    tp::runner::LaunchOptions read;
    if (!tp::runner::ReadLaunchOptions(args, read, error)) return false;
    launch.options.seed = read.seed;
    launch.options.dev = read.dev;
    launch.scriptFile = read.script;
    if (read.story) {
        const std::string& story = *read.story;
        if (std::find(kPackedStories.begin(), kPackedStories.end(), story) ==
            kPackedStories.end()) {
            error = fmt::format("there is no packed story '{}'", story);
            return false;
        }
        launch.options.contentDir = fmt::format("/stories/{}", story);
    }
    return true;
}

// The page's lines are the headless trace's, log lines among them.
void TraceToPage(tp::Engine& engine) {
    engine.SetTraceSink([](const tp::TraceEvent& e) { tp::web::SendLine(tp::TimedTraceLine(e)); });
    tp::Log::AddSink([&engine](tp::LogLevel level, std::string_view text) {
        engine.Trace(tp::TraceEvent::Logged(level, std::string(text)));
    });
}

struct ScriptRun {
    tp::webapp::LineStream trace{[](std::string_view line) { tp::web::SendLine(line); }};
    std::unique_ptr<tp::runner::HeadlessRunner> runner;
    bool over = false;
};

void RunScript(tp::Engine& engine, std::vector<tp::runner::ScriptCommand> commands) {
    static ScriptRun run;
    run.runner = std::make_unique<tp::runner::HeadlessRunner>(engine, run.trace);
    engine.Boot();
    run.runner->Begin(std::move(commands));
    // A frame waits for every clip it opened to have its first frame, as the headless runner's
    // clips have theirs once opened.
    tp::web::RunOnAnimationFrames([](double) {
        const tp::web::PageFrame frame;
        for (int i = 0; i < kScriptFramesPerTick && !run.over; ++i) {
            if (tp::web::WebClipBackend::preparing()) return;
            std::string failure;
            switch (run.runner->Advance(failure)) {
                case tp::runner::HeadlessRunner::Progress::Running:
                    break;
                case tp::runner::HeadlessRunner::Progress::Done:
                    run.over = true;
                    tp::web::ReportScriptEnd("");
                    break;
                case tp::runner::HeadlessRunner::Progress::Failed:
                    run.over = true;
                    tp::web::ReportScriptEnd(failure);
                    break;
            }
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    Launch launch;
    launch.options.contentDir = "/content";
    launch.options.clipsDir = "clips";  // relative to the page
    std::string error;
    if (!ParseArguments(argc, argv, launch, error)) {
        tp::web::SendLine("error: tapeplay: " + error);
        tp::web::ReportScriptEnd(error);
        return 2;
    }

    std::vector<tp::runner::ScriptCommand> commands;
    const bool scripted = !launch.scriptFile.empty();
    if (scripted) {
        std::string text, reason;
        tp::runner::ScriptError scriptError;
        std::istringstream in;
        if (!tp::ReadTextFile(launch.scriptFile, text, reason, tp::runner::kPlayScriptLimit)) {
            error = launch.scriptFile + ": cannot read the play script: " + reason;
        } else if (in.str(std::move(text));
                   !tp::runner::ParsePlayScript(in, commands, scriptError)) {
            error =
                fmt::format("{}:{}: {}", launch.scriptFile, scriptError.line, scriptError.reason);
        }
        if (!error.empty()) {
            tp::web::SendLine("error: " + error);
            tp::web::ReportScriptEnd(error);
            return 1;
        }
    }

    // The page keeps running after main returns; so does the game.
    static tp::Engine engine;
    // Real play remembers the player's settings and progress; a script's run, like the
    // headless runner's, keeps them in memory so its trace stays the same.
    if (!scripted)
        launch.options.profileStorage = [] { return std::make_unique<tp::web::BrowserStorage>(); };
    auto clips = std::make_shared<tp::web::WebClipBackend>(
        scripted ? tp::web::ClipTiming::Virtual : tp::web::ClipTiming::RealTime);
    std::vector<tp::LoadProblem> problems;
    const bool ok = tp::runner::SetUpEngine(engine, launch.options, clips, problems) &&
                    engine.OpenBuildOrder("build-order.json", problems);
    if (!ok) {
        for (const auto& p : problems) tp::web::SendLine("error: " + p.Format());
        tp::web::SendLine("tapeplay: nothing was started");
        tp::web::ReportScriptEnd("nothing was started");
        return 1;
    }
    if (scripted) {
        RunScript(engine, std::move(commands));
    } else {
        TraceToPage(engine);
        tp::web::PlayInBrowser(engine);
    }
    return 0;
}
