#pragma once
// Deployment settings: values from a file named on the command line, else from the
// environment. Values are never logged; a secret's value stays inside this object and
// whoever asks for it.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TextFile.h"

namespace tp {

class Settings {
public:
    // A settings file holds a few keys; anything larger is not one.
    static constexpr SizeLimit kFileLimit{64 * 1024, "a settings file"};

    // Reads KEY=VALUE lines ('#' starts a comment line; a value may be quoted, "..." or '...';
    // a UTF-8 byte-order mark at the start is skipped). Problems are "FILE:LINE: reason", or
    // "FILE: reason" for a file that cannot be read whole (a directory, over the size limit).
    bool LoadFile(const std::string& path, std::vector<std::string>& problems);
    // The same for a settings text already read; `path` names it in problems.
    bool LoadText(std::string text, const std::string& path, std::vector<std::string>& problems);
    void Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

    // The file's value, else the environment's, else none. An empty value counts as unset.
    std::optional<std::string> Get(const std::string& key) const;
    std::string GetOr(const std::string& key, const std::string& fallback) const;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace tp
