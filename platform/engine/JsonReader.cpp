// The one JSON reader: scene files, templates, data assets, the build order, the ad config, the
// map's answers and the player's profile all come through ParseJsonText, so every parser
// failure, a text over its size limit and nesting too deep are located problems, never a throw.

#include <string_view>

#include "platform/engine/SceneFile.h"
#include "platform/engine/TextFile.h"

namespace tp {
namespace {

// Finds where and why a text does not parse, without building anything.
class ErrorLocator : public nlohmann::json::json_sax_t {
public:
    std::size_t position = 0;
    std::string reason;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t at, const std::string& token,
                     const nlohmann::json::exception& e) override {
        // A number out of range is found once read whole; point at its start.
        position = e.id == 406 && at > token.size() ? at - token.size() + 1 : at;
        reason = e.what();
        // Keep the parser's reason, drop its own prefix and position.
        if (auto p = reason.find("] "); p != std::string::npos) reason = reason.substr(p + 2);
        if (reason.rfind("parse error at ", 0) == 0)
            if (auto p = reason.find(": "); p != std::string::npos) reason = reason.substr(p + 2);
        if (reason.rfind("syntax error while parsing ", 0) == 0) reason = reason.substr(27);
        return false;
    }
};

std::string LineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < std::min(byte, text.size()); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the text first nests deeper than kMaxJsonDepth, else npos. Brackets inside strings and
// comments count for nothing; whether the rest is valid JSON is the parser's business.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool ParseJsonText(const std::string& text, const std::string& label, nlohmann::json& out,
                   std::vector<LoadProblem>& problems, SizeLimit limit) {
    if (text.size() > limit.bytes) {
        problems.push_back({label, "", TooLarge(limit)});
        return false;
    }
    // The parser takes a NUL for the end of its input; the rest would go unread.
    if (auto nul = text.find('\0'); nul != std::string::npos) {
        problems.push_back({label, LineAndColumn(text, nul), "invalid JSON: a NUL byte"});
        return false;
    }
    if (auto deep = TooDeepAt(text); deep != std::string_view::npos) {
        problems.push_back(
            {label, LineAndColumn(text, deep),
             "arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
        return false;
    }
    // Without exceptions: the browser build cannot catch them.
    out = nlohmann::json::parse(text, nullptr, false, true);
    if (!out.is_discarded()) return true;
    ErrorLocator locator;
    nlohmann::json::sax_parse(text, &locator, nlohmann::json::input_format_t::json, true, true);
    std::size_t at = locator.position > 0 ? locator.position - 1 : 0;
    problems.push_back({label, LineAndColumn(text, at), "invalid JSON: " + locator.reason});
    return false;
}

bool ReadJsonFile(const std::string& path, const std::string& label, nlohmann::json& out,
                  std::vector<LoadProblem>& problems, SizeLimit limit) {
    std::string text, reason;
    if (!ReadTextFile(path, text, reason, limit)) {
        problems.push_back({label, "", reason});
        return false;
    }
    return ParseJsonText(text, label, out, problems, limit);
}

}  // namespace tp
