/*
 * Reads KEY=VALUE lines into a map and answers lookups from it, then from the process environment.
 * LoadFile reads the text and passes it to LoadText, which reports a bad line by number and goes
 * on, so the good lines take effect even when the result is false. Loading adds to what is there,
 * and a repeated key takes its latest value.
 */
#include "platform/engine/Settings.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "platform/engine/TextFile.h"

namespace tp {
namespace {

bool ValidKey(const std::string& key) {
    if (key.empty()) return false;
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold for non-ASCII bytes.
    for (char c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-'))
            return false;
    return true;
}

}  // namespace

bool Settings::LoadFile(const std::string& path, std::vector<std::string>& problems) {
    std::string text, reason;
    if (!ReadTextFile(path, text, reason, kFileLimit)) {
        problems.push_back(path + ": " + reason);
        return false;
    }
    return LoadText(text, path, problems);
}

bool Settings::LoadText(std::string text, const std::string& path,
                        std::vector<std::string>& problems) {
    SkipByteOrderMark(text);
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches the line in the file.
        ++number;
        std::string t = TrimLine(line);
        if (t.empty() || t[0] == '#') continue;
        // The first '=' splits the line, so "A=b=c" gives A the value "b=c".
        size_t eq = t.find('=');
        std::string key = eq == std::string::npos ? std::string() : TrimLine(t.substr(0, eq));
        if (eq == std::string::npos || !ValidKey(key)) {
            // The line may hold a secret: name the place, never the content.
            problems.push_back(path + ":" + std::to_string(number) + ": expected KEY=VALUE");
            ok = false;
            continue;
        }
        std::string value = TrimLine(t.substr(eq + 1));
        // KEY="value" and KEY='value' hold the value between the quotes, as in shell files.
        if (!value.empty() && (value[0] == '"' || value[0] == '\'')) {
            // A lone quote is both first and last character, so the size test is what refuses it.
            if (value.size() < 2 || value.back() != value[0]) {
                problems.push_back(
                    path + ":" + std::to_string(number) +
                    ": the value's opening quote is not closed at the end of the line");
                ok = false;
                continue;
            }
            value = value.substr(1, value.size() - 2);
        }
        values_[key] = std::move(value);
    }
    return ok;
}

std::optional<std::string> Settings::Get(const std::string& key) const {
    // An empty value counts as not set: KEY="" in a file falls through to the environment, where
    // an empty variable is passed over too.
    if (auto it = values_.find(key); it != values_.end() && !it->second.empty()) return it->second;
    if (const char* env = std::getenv(key.c_str()); env != nullptr && *env != '\0')
        return std::string(env);
    return std::nullopt;
}

std::string Settings::GetOr(const std::string& key, const std::string& fallback) const {
    auto v = Get(key);
    return v ? *v : fallback;
}

}  // namespace tp
