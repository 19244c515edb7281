#pragma once
// Play scripts: one command a line, '#' starts a comment.
//   wait SECONDS
//   wait-until active PATH [SECONDS]
//   click PATH
//   type PATH "TEXT"        (TEXT is a JSON string)
//   screenshot FILE         (only with a renderer)
//   key NAME                (only with a renderer: Escape, Enter, Space, Tab, an arrow, C, M)

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TextFile.h"

namespace tp::runner {

struct ScriptCommand {
    enum class Kind { Wait, WaitUntilActive, Click, Type, Screenshot, Key };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // wait, wait-until timeout
    std::string path;    // object path, the screenshot file, or the key
    std::string text;    // type
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

// A play script of a million steps is about 20 MB.
inline constexpr SizeLimit kPlayScriptLimit{std::size_t{32} << 20, "a play script"};

// Parses the whole script first, so a mistake on a late line stops the run before it starts.
// A UTF-8 byte-order mark at the start is skipped; reasons show control characters escaped.
bool ParsePlayScript(std::istream& in, std::vector<ScriptCommand>& out, ScriptError& error);

// The text with control characters written as \xNN, so an error message shows every byte.
std::string Printable(const std::string& text);

}  // namespace tp::runner
