// tapeplay: the game. Windowed where a front end is built in, or headless on a virtual clock,
// driven by a play script and printing a trace; `tapeplay lint` checks the content.

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/GameSetup.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/LaunchOptions.h"
#include "apps/runner/Lint.h"
#include "apps/runner/MapCommand.h"
#include "apps/runner/PlayScript.h"
#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

#if TAPEPLAY_HAS_DESKTOP
#include <filesystem>

#include "platform/desktop/DesktopPlayer.h"
#include "platform/desktop/OffscreenRender.h"
#include "platform/frontend/Metrics.h"
#include "platform/video/VideoPlayer.h"
#endif

namespace {

constexpr const char* kVersion = TAPEPLAY_VERSION;

// A command line that cannot run: one line, a pointer to the help, exit code 2.
int UsageError(const std::string& what) {
    std::cerr << "tapeplay: " << what << "; see tapeplay --help\n";
    return 2;
}

// The options the page's address takes too are read by the shared reader, each value as it was
// given (an empty one too); an example story opens here by its folder (--content), not by
// --story. A missing value and an unknown option are the command line's to report.
void AddLaunchOptions(CLI::App& app, std::vector<std::string>& given) {
    // Nothing is stored while the options are declared: the lambdas run during app.parse and hold
    // `given` by reference, so it must outlive the parse and is complete only after it.
    for (const auto& option : tp::runner::LaunchOptionList()) {
        if (option.name == "--story") continue;
        // The lambdas run after this loop has ended, so they capture their own copy of the name.
        const std::string name(option.name);
        const std::string help(option.help);
        if (option.value.empty()) {
            app.add_flag_function(
                name,
                [&given, name](std::int64_t count) {
                    // A flag given twice is passed on twice, leaving it to the shared reader to
                    // judge repeats.
                    for (std::int64_t i = 0; i < count; ++i) given.push_back(name);
                },
                help);
            continue;
        }
        // Taking all values keeps repeats too: --seed 3 --seed 5 reaches the reader as --seed, 3,
        // --seed, 5, rather than being settled here.
        app.add_option(name, help)
            ->type_name(std::string(option.value))
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->each([&given, name](const std::string& value) {
                given.push_back(name);
                given.push_back(value);
            });
    }
}

// What the front end adds to a run: drawing, a window, metrics.
struct FrontEndOptions {
    bool render = false;      // headless: draw every frame off-screen
    bool fullscreen = false;  // windowed
    // Empty means no metrics are written.
    std::string metricsFile;
};

#if TAPEPLAY_HAS_DESKTOP
// A story folder without a font of its own uses the game's.
std::string FontFile(const tp::runner::GameOptions& options) {
    const auto own = std::filesystem::path(options.contentDir) / "fonts" / "DejaVuSans.ttf";
    if (std::filesystem::exists(own)) return own.string();
    return (std::filesystem::path(tp::runner::DefaultContentDir()) / "fonts" / "DejaVuSans.ttf")
        .string();
}
#endif

// Whether all that was printed reached its reader (standard output on a full disk does not).
bool Written(std::ostream& out, const char* what) {
    // Output may sit in a buffer until here, so a full disk can first show in this flush. The
    // stream's error state stays set, so the test also catches a write that failed earlier.
    out.flush();
    if (out) return true;
    std::cerr << "tapeplay: cannot write " << what << "\n";
    return false;
}

// Sets up the engine and opens the content; prints the problems and returns false on any.
bool OpenGame(tp::Engine& engine, const tp::runner::GameOptions& options,
              const std::string& sceneFile) {
    std::vector<tp::LoadProblem> problems;
    // Both steps add to the same list of problems. The content is opened only if the setup
    // succeeded, and an empty sceneFile selects the build order.
    bool ok = tp::runner::SetUpEngine(engine, options, problems);
    if (ok) {
        ok = sceneFile.empty() ? engine.OpenBuildOrder("build-order.json", problems)
                               : engine.OpenSingleScene(sceneFile, problems);
    }
    if (!ok) {
        for (const auto& p : problems) std::cerr << "tapeplay: " << p.Format() << "\n";
        std::cerr << "tapeplay: nothing was started\n";
    }
    return ok;
}

// Reads and parses the whole script before an engine exists, so a bad script starts nothing. Then
// it opens the content, attaches drawing or metrics, boots and runs. Returns 0 only if the script
// ran to its end and its output was written, 2 if this build cannot draw, and 1 for other
// failures.
int RunHeadless(const tp::runner::GameOptions& options, const std::string& scriptFile,
                const std::string& sceneFile, const FrontEndOptions& front) {
    std::vector<tp::runner::ScriptCommand> commands;
    tp::runner::ScriptError scriptError;
    {
        // A script that cannot be read whole is an error, never an empty script.
        const bool fromStdin = scriptFile == "-";
        std::string text, reason;
        const auto limit = tp::runner::kPlayScriptLimit;
        // Either reader returns false with the reason on failure, and both are held to the same
        // size limit.
        if (fromStdin ? !tp::ReadTextStream(stdin, text, reason, limit)
                      : !tp::ReadTextFile(scriptFile, text, reason, limit)) {
            std::cerr << "tapeplay: " << (fromStdin ? "standard input" : scriptFile)
                      << ": cannot read the play script: " << reason << "\n";
            return 1;
        }
        std::istringstream in(text);
        if (!tp::runner::ParsePlayScript(in, commands, scriptError)) {
            std::cerr << "tapeplay: " << scriptFile << ":" << scriptError.line << ": "
                      << scriptError.reason << "\n";
            return 1;
        }
    }

    tp::Engine engine;
    if (!OpenGame(engine, options, sceneFile)) return 1;
    tp::runner::HeadlessRunner runner(engine, std::cout);
#if TAPEPLAY_HAS_DESKTOP
    // These live to the end of the function because the lambdas below keep references to them; the
    // frames of the run must all happen before it returns.
    tp::desktop::OffscreenRender render;
    tp::frontend::Metrics metrics;
    if (front.render) {
        std::string error;
        // With drawing on, the metrics file is handed to the renderer, and the separate Metrics
        // object stays unopened.
        if (!render.Attach(engine, FontFile(options), front.metricsFile, error)) {
            std::cerr << "tapeplay: " << error << "\n";
            return 1;
        }
        runner.screenshot = [&render](const std::string& file, std::string& reason) {
            return render.Screenshot(file, reason);
        };
        runner.key = [&render](const std::string& name, std::string& reason) {
            return render.Key(name, reason);
        };
    } else if (!front.metricsFile.empty()) {
        // Nothing is drawn: each frame reports the clip on screen and no picture.
        std::string error;
        if (!metrics.Open(front.metricsFile, error)) {
            std::cerr << "tapeplay: " << error << "\n";
            return 1;
        }
        engine.AddFrameHook([&engine, &metrics] {
            // Looked up anew on each frame, since the clip on screen changes during the run. With
            // no video service or no clip showing, the name reported is empty.
            auto* system = engine.Service<tp::video::VideoSystem>();
            auto* clip = system != nullptr ? system->onScreen() : nullptr;
            metrics.Frame(engine.time(), clip != nullptr ? clip->gameObject()->name() : "", -1, 0,
                          0, -1);
        });
    }
#else
    // The options are still accepted by the parser in such a build, so they are refused here
    // instead of being ignored.
    if (front.render || !front.metricsFile.empty()) {
        return UsageError("this build has no drawing front end (--render, --metrics)");
    }
#endif
    // The screenshot and key handlers and the frame hook are in place before the engine boots.
    engine.Boot();
    std::string failure;
    const bool ran = runner.Run(commands, failure);
    // Flushed whether or not the run succeeded, so a failed run still leaves its trace up to the
    // point of failure.
    bool written = Written(std::cout, "the trace to standard output");
#if TAPEPLAY_HAS_DESKTOP
    std::string metricsError;
    // Asks whichever object was given the file. A run without --render or --metrics asks the
    // unopened Metrics, so its Check has to succeed when no file was opened.
    if (!(front.render ? render.CheckMetrics(metricsError) : metrics.Check(metricsError))) {
        std::cerr << "tapeplay: " << metricsError << "\n";
        written = false;
    }
#endif
    // A failed script is reported after any write errors, so one run can show both; either gives
    // exit code 1.
    if (!ran) {
        std::cerr << "tapeplay: " << scriptFile << ":" << failure << "\n";
        return 1;
    }
    return written ? 0 : 1;
}

}  // namespace

// Declares the options, parses them, then picks one mode in a fixed order: lint, map, headless,
// window. Exit code 2 means the command line was wrong, 1 that the work failed.
int main(int argc, char** argv) {
    CLI::App app{"tapeplay: an interactive-video game in three episodes", "tapeplay"};
    app.set_version_flag("--version", std::string("tapeplay ") + kVersion);
    // Lets the main options follow a subcommand, as in "tapeplay lint --content DIR". Subcommands
    // take this setting over when they are created, so it must come before add_subcommand.
    app.fallthrough();

    tp::runner::GameOptions options;
    // The defaults go in before parsing, which overwrites a bound variable only when its option is
    // given.
    options.contentDir = tp::runner::DefaultContentDir();
    options.clipsDir = tp::runner::DefaultClipsDir();
    bool headless = false;
    std::string scriptFile;
    std::string sceneFile;
    std::string settingsFile;
    FrontEndOptions front;
    app.add_flag("--headless", headless,
                 "Play on a virtual clock with no window, printing a trace");
    // Must stay alive until app.parse has run, as the callbacks fill it then. The seed, the dev
    // switch and the script file come from this list, not from bound variables.
    std::vector<std::string> launchArgs;
    AddLaunchOptions(app, launchArgs);
    app.add_option("--scene", sceneFile, "Open this scene file instead of the build order");
    app.add_option("--content", options.contentDir,
                   "Content folder (default: share/tapeplay/content beside the program's folder)");
    app.add_option("--clips", options.clipsDir,
                   "Clip folder (default: share/tapeplay/clips beside the program's folder)");
    app.add_option("--ads-config", options.adsConfig,
                   "Ad network config (default: content/ads.json)");
    app.add_option("--secrets,--settings", settingsFile,
                   "Settings file of KEY=VALUE lines (deployment secrets)");
    app.add_option(
        "--config-dir", options.configDir,
        "Folder of the remembered settings and progress (windowed default: "
        "$XDG_CONFIG_HOME/tapeplay or ~/.config/tapeplay; headless runs and lint keep none)");
    app.add_flag(
        "--render", front.render,
        "With --headless: draw every frame off-screen, for the script's screenshot command");
    app.add_flag("--fullscreen", front.fullscreen, "Open the window full screen (F11 toggles)");
    app.add_option("--metrics", front.metricsFile,
                   "Write one JSON line per presented frame and per input event to FILE");

    auto* lint =
        app.add_subcommand("lint", "Check the build order, scenes, templates, assets and clips");
    std::vector<std::string> lintFiles;
    lint->add_option("files", lintFiles, "Scene files to check (default: the whole content)");
    bool listClips = false;
    lint->add_flag("--list-clips", listClips,
                   "List every clip with its length and the size it is shown at");

    auto* map = app.add_subcommand("map", "Write the map of each episode as Graphviz DOT and SVG");
    tp::runner::MapOptions mapOptions;
    // The help shows the value outDir holds at this moment, so a default must be set before this
    // call.
    map->add_option("--out", mapOptions.outDir, "Folder for the maps")->capture_default_str();
    map->add_option(
        "--answers", mapOptions.answersFile,
        "Texts to type when exploring (default: map-answers.json in the content folder)");
    bool dotOnly = false;
    map->add_flag("--dot-only", dotOnly, "Write the DOT files only, without drawing them");
    // Zero and negative numbers are turned down while parsing and end as a usage error.
    map->add_option("--dot-timeout", mapOptions.dotSeconds,
                    "Seconds Graphviz's dot may take to draw one map before it is stopped")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);

    // The help and version exceptions derive from ParseError, so they must be caught first;
    // otherwise --help would be reported as a usage error with exit code 2. For these two,
    // app.exit prints the text and returns 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(e.what());
    }

    tp::runner::LaunchOptions launch;
    // Runs only after a successful parse, when launchArgs is filled. A value the reader refuses is
    // a usage error like any other.
    if (std::string error; !tp::runner::ReadLaunchOptions(launchArgs, launch, error)) {
        return UsageError(error);
    }
    options.seed = launch.seed;
    options.dev = launch.dev;
    scriptFile = launch.script;

    // "map lint" parses as both commands; running only one of them would pass in silence.
    if (lint->parsed() && map->parsed()) {
        return UsageError("lint and map are separate commands; run one at a time");
    }

    // Loaded before any mode is chosen, so lint, map and both kinds of play get the same settings.
    // A file that does not load stops the program.
    if (!settingsFile.empty()) {
        std::vector<std::string> problems;
        if (!options.settings.LoadFile(settingsFile, problems)) {
            for (const auto& p : problems) std::cerr << "tapeplay: " << p << "\n";
            return 1;
        }
    }

    if (lint->parsed()) {
        int problems = tp::runner::Lint(options, lintFiles, std::cout, listClips);
        // The report is checked before the verdict is printed, so "no problems" never follows a
        // report that was cut short. The verdict line of a successful check then needs a flush and
        // test of its own.
        if (!Written(std::cout, "the lint report to standard output")) return 1;
        if (problems > 0) {
            std::cout << "lint: " << problems << (problems == 1 ? " problem\n" : " problems\n");
            return 1;
        }
        std::cout << "lint: no problems\n";
        return Written(std::cout, "the lint report to standard output") ? 0 : 1;
    }
    if (map->parsed()) {
        // The option is phrased the other way round: --dot-only turns the SVG drawing off.
        mapOptions.svg = !dotOnly;
        const int failures = tp::runner::WriteMaps(options, mapOptions, std::cout, std::cerr);
        // Checked before the results are combined, so a failed write is reported even when some
        // maps failed as well.
        const bool listed = Written(std::cout, "the list of maps to standard output");
        return failures == 0 && listed ? 0 : 1;
    }
    if (headless) {
        // "-" is not empty, so a script from standard input passes this test and is told apart in
        // RunHeadless.
        if (scriptFile.empty()) {
            return UsageError("--headless needs --script FILE (or - for stdin)");
        }
        return RunHeadless(options, scriptFile, sceneFile, front);
    }
    if (front.render) {
        return UsageError("--render draws headless runs; add --headless --script FILE");
    }
#if TAPEPLAY_HAS_DESKTOP
    // Tested before the engine is set up, so without a display no content is loaded.
    if (!tp::desktop::DisplayNamed()) {
        std::cerr << tp::desktop::kNoDisplayMessage;
        return 1;
    }
    // The default folder is filled in only on this path; the other modes have returned by now and
    // keep an empty configDir unless --config-dir was given. It must be set before OpenGame, which
    // passes the options to the engine's setup. If no folder can be found, the game warns and
    // still starts.
    if (options.configDir.empty()) {
        options.configDir = tp::UserConfigFolder().string();
        if (options.configDir.empty()) tp::Log::Warning(tp::NoUserConfigFolderWarning());
    }
    tp::Engine engine;
    if (!OpenGame(engine, options, sceneFile)) return 1;
    tp::desktop::WindowOptions window;
    window.fullscreen = front.fullscreen;
    window.metricsFile = front.metricsFile;
    window.fontFile = FontFile(options);
    return tp::desktop::PlayInWindow(engine, window, std::cerr);
#else
    std::cerr << "tapeplay: this build has no window front end; play headless with: "
                 "tapeplay --headless --script FILE\n";
    return 1;
#endif
}
