/*
 * Turns a script text into a finished run: the script is parsed before the engine is made, so a
 * malformed one costs no setup and leaves the trace untouched.
 */
#include "apps/runner/HeadlessPlay.h"

#include <sstream>

#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/PlayScript.h"

namespace tp::runner {

bool PlayHeadless(const GameOptions& options, const std::string& script, std::ostream& trace,
                  std::string& error) {
    std::vector<ScriptCommand> commands;
    ScriptError scriptError;
    std::istringstream in(script);
    if (!ParsePlayScript(in, commands, scriptError)) {
        error = "line " + std::to_string(scriptError.line) + ": " + scriptError.reason;
        return false;
    }
    Engine engine;
    std::vector<LoadProblem> problems;
    if (!SetUpEngine(engine, options, problems) ||
        !engine.OpenBuildOrder("build-order.json", problems)) {
        for (const auto& p : problems) error += p.Format() + "\n";
        return false;
    }
    // The runner must exist before Boot, because its constructor installs the sink that passes on
    // what booting traces.
    HeadlessRunner runner(engine, trace);
    engine.Boot();
    if (!runner.Run(commands, error)) {
        // The runner's message already starts with the line number.
        error = "line " + error;
        return false;
    }
    return true;
}

}  // namespace tp::runner
