/*
 * Reads a play script line by line into commands and stops at the first line it can't accept. Each
 * line loses its comment and outer blanks, then its verb picks a branch that takes words off the
 * front of what is left. A shared check after the branches refuses leftovers, so a branch must use
 * up all it accepts. The failure reason goes through Printable, since it may quote raw script
 * text.
 */
#include "apps/runner/PlayScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/engine/SceneFile.h"
#include "platform/engine/TextFile.h"

namespace tp::runner {
namespace {

std::string Trim(const std::string& s) {
    // The carriage return is in the set so that a script with CRLF line ends parses the same.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the next blank-separated word.
std::string NextWord(std::string& rest) {
    // Blanks end a word and quotes mean nothing here, so an object path or file name with a blank
    // in it can't be given: "click A B" leaves "B" and fails the end-of-line check.
    rest = Trim(rest);
    size_t end = rest.find_first_of(" \t");
    std::string word = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : Trim(rest.substr(end));
    return word;
}

// Plain decimal seconds ("2", "1.5", ".5"): no sign, exponent, hex or words, which stod takes.
bool ParseSeconds(const std::string& word, double& out) {
    bool digit = false, dot = false;
    for (char c : word) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !dot)
            dot = true;
        else
            return false;
    }
    // A lone "." passes the loop and is refused here; "1.2.3" already failed at its second dot.
    if (!digit) return false;
    out = std::strtod(word.c_str(), nullptr);
    return std::isfinite(out) && out <= 1e6;
}

// Strips a comment that starts outside a quoted string.
std::string StripComment(const std::string& line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Skips the escaped character, so \" does not end the string: in type A "\"#1\"" # note,
        // the cut comes at the last '#'.
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (c == '#' && !quoted) return line.substr(0, i);
    }
    return line;
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            // Room for the backslash, the x, two hex digits and the closing null; the unsigned
            // char keeps the value to two digits.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// Commands are appended to `out`, which is not cleared first. After a failure it still holds those
// from the lines before the bad one, so the result counts only when this returns true.
bool ParsePlayScript(std::istream& in, std::vector<ScriptCommand>& out, ScriptError& error) {
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (number == 1) SkipByteOrderMark(raw);
        std::string rest = Trim(StripComment(raw));
        if (rest.empty()) continue;
        // Returns false so that a branch can set the error and leave in one statement.
        auto fail = [&](const std::string& reason) {
            error = {number, Printable(reason)};
            return false;
        };
        ScriptCommand cmd;
        cmd.line = number;
        std::string verb = NextWord(rest);
        if (verb == "wait") {
            cmd.kind = ScriptCommand::Kind::Wait;
            std::string s = NextWord(rest);
            if (!ParseSeconds(s, cmd.seconds))
                return fail("wait needs a number of seconds (0 or more), found '" + s + "'");
        } else if (verb == "wait-until") {
            cmd.kind = ScriptCommand::Kind::WaitUntilActive;
            if (NextWord(rest) != "active")
                return fail("expected 'wait-until active PATH [SECONDS]'");
            cmd.path = NextWord(rest);
            if (cmd.path.empty()) return fail("wait-until active needs an object path");
            // The time-out when the script names none.
            cmd.seconds = 60;
            if (!rest.empty()) {
                std::string s = NextWord(rest);
                if (!ParseSeconds(s, cmd.seconds))
                    return fail("expected a time-out in seconds, found '" + s + "'");
            }
        } else if (verb == "click") {
            cmd.kind = ScriptCommand::Kind::Click;
            cmd.path = NextWord(rest);
            if (cmd.path.empty()) return fail("click needs an object path");
        } else if (verb == "type") {
            cmd.kind = ScriptCommand::Kind::Type;
            cmd.path = NextWord(rest);
            if (cmd.path.empty()) return fail("type needs an object path and a quoted text");
            // The text may hold blanks, so all the rest of the line goes to the JSON parser
            // instead of through NextWord. `rest` is then cleared by hand, or the end-of-line
            // check would refuse the text just read.
            nlohmann::json text;
            std::vector<LoadProblem> problems;
            if (!ParseJsonText(rest, "", text, problems))
                return fail("type needs the text as one JSON string, like \"apple\"");
            if (!text.is_string()) return fail("type needs the text as one JSON string");
            cmd.text = text.get<std::string>();
            rest.clear();
        } else if (verb == "screenshot") {
            cmd.kind = ScriptCommand::Kind::Screenshot;
            cmd.path = NextWord(rest);
            if (cmd.path.empty()) return fail("screenshot needs a file name");
        } else if (verb == "key") {
            cmd.kind = ScriptCommand::Kind::Key;
            cmd.path = NextWord(rest);
            if (cmd.path.empty()) return fail("key needs a key name, like Escape");
        } else {
            return fail("unknown command '" + verb +
                        "' (expected wait, wait-until, click, type, screenshot or key)");
        }
        if (!rest.empty()) return fail("unexpected '" + rest + "' at the end of the line");
        out.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace tp::runner
