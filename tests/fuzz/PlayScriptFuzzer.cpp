// Play scripts, as the headless runner reads them before it plays a step.
//
// Promises: no crash, hang or sanitizer report; an error names a line of the script and says
// what is wrong, with no control character in it (they show escaped); a script that reads
// gives commands in line order, each with what it needs.

#include <cmath>
#include <sstream>

#include "apps/runner/PlayScript.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp::runner;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::vector<ScriptCommand> commands;
    ScriptError error;
    const bool read = ParsePlayScript(in, commands, error);

    int lines = 0;
    std::istringstream count(text);
    for (std::string line; std::getline(count, line);) ++lines;
    if (!read) {
        tp::fuzz::Check(error.line >= 1 && error.line <= lines,
                        "an error names a line of the script");
        tp::fuzz::Check(!error.reason.empty(), "an error says what is wrong");
        for (unsigned char c : error.reason)
            tp::fuzz::Check(c >= 0x20 && c != 0x7f, "an error shows control characters escaped");
        return 0;
    }
    int last = 0;
    for (const auto& c : commands) {
        tp::fuzz::Check(c.line > last && c.line <= lines, "commands come in line order");
        last = c.line;
        using Kind = ScriptCommand::Kind;
        if (c.kind == Kind::Wait || c.kind == Kind::WaitUntilActive)
            tp::fuzz::Check(std::isfinite(c.seconds) && c.seconds >= 0, "a wait is a real time");
        if (c.kind != Kind::Wait) tp::fuzz::Check(!c.path.empty(), "a command has its path");
    }
    return 0;
}
