// tapeplay: the game. Windowed where a front end is built in, or headless on a virtual clock,
// driven by a play script and printing a trace; `tapeplay lint` checks the content.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "apps/runner/GameSetup.h"
#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/Lint.h"
#include "apps/runner/PlayScript.h"

namespace {

constexpr const char* kVersion = TAPEPLAY_VERSION;

int RunHeadless(const tp::runner::GameOptions& options, const std::string& scriptFile,
                const std::string& sceneFile) {
    std::vector<tp::runner::ScriptCommand> commands;
    tp::runner::ScriptError scriptError;
    {
        std::ifstream file;
        std::istream* in = &std::cin;
        if (scriptFile != "-") {
            file.open(scriptFile);
            if (!file) {
                std::cerr << "error: " << scriptFile << ": cannot open the play script\n";
                return 1;
            }
            in = &file;
        }
        if (!tp::runner::ParsePlayScript(*in, commands, scriptError)) {
            std::cerr << "error: " << scriptFile << ":" << scriptError.line << ": "
                      << scriptError.reason << "\n";
            return 1;
        }
    }

    tp::Engine engine;
    std::vector<tp::LoadProblem> problems;
    bool ok = tp::runner::SetUpEngine(engine, options, problems);
    if (ok) {
        ok = sceneFile.empty() ? engine.OpenBuildOrder("build-order.json", problems)
                               : engine.OpenSingleScene(sceneFile, problems);
    }
    if (!ok) {
        for (const auto& p : problems) std::cerr << "error: " << p.Format() << "\n";
        std::cerr << "tapeplay: nothing was started\n";
        return 1;
    }
    tp::runner::HeadlessRunner runner(engine, std::cout);
    engine.Boot();
    std::string failure;
    if (!runner.Run(commands, failure)) {
        std::cout.flush();
        std::cerr << "error: " << scriptFile << ":" << failure << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tapeplay: an interactive-video game in three episodes", "tapeplay"};
    app.set_version_flag("--version", kVersion);
    app.fallthrough();

    tp::runner::GameOptions options;
    options.contentDir = tp::runner::DefaultContentDir();
    options.clipsDir = tp::runner::DefaultClipsDir();
    bool headless = false;
    std::string scriptFile;
    std::string sceneFile;
    std::string settingsFile;
    app.add_flag("--headless", headless, "Play on a virtual clock with no window, printing a trace");
    app.add_option("--script", scriptFile, "Play script for --headless (FILE, or - for stdin)");
    app.add_option("--scene", sceneFile, "Open this scene file instead of the build order");
    app.add_option("--seed", options.seed, "Seed of the random generators (default 1)");
    app.add_option("--content", options.contentDir, "Content folder")->capture_default_str();
    app.add_option("--clips", options.clipsDir, "Clip folder")->capture_default_str();
    app.add_option("--ads-config", options.adsConfig, "Ad network config (default: content/ads.json)");
    app.add_option("--secrets,--settings", settingsFile,
                   "Settings file of KEY=VALUE lines (deployment secrets)");
    app.add_flag("--dev", options.dev, "Show the developer panel on the menu");

    auto* lint = app.add_subcommand("lint", "Check the build order, scenes, templates, assets and clips");
    std::vector<std::string> lintFiles;
    lint->add_option("files", lintFiles, "Scene files to check (default: the whole content)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tapeplay: " << e.what() << "\n\n" << app.help();
        return 2;
    }

    if (!settingsFile.empty()) {
        std::vector<std::string> problems;
        if (!options.settings.LoadFile(settingsFile, problems)) {
            for (const auto& p : problems) std::cerr << "error: " << p << "\n";
            return 1;
        }
    }

    if (lint->parsed()) {
        int problems = tp::runner::Lint(options, lintFiles, std::cout);
        if (problems > 0) {
            std::cerr << "lint: " << problems << (problems == 1 ? " problem\n" : " problems\n");
            return 1;
        }
        std::cout << "lint: no problems\n";
        return 0;
    }
    if (headless) {
        if (scriptFile.empty()) {
            std::cerr << "tapeplay: --headless needs --script FILE (or - for stdin)\n\n"
                      << app.help();
            return 2;
        }
        return RunHeadless(options, scriptFile, sceneFile);
    }
    std::cerr << "tapeplay: this build has no window front end yet; play headless with\n"
                 "  tapeplay --headless --script FILE\n";
    return 2;
}
