#pragma once
// The profile as a file in a folder: written to a temporary file beside it, flushed to disk
// and renamed over the old one, so a crash never leaves half a file.

#include <filesystem>

#include "platform/engine/ProfileStorage.h"

namespace tp {

class ConfigFolderStorage : public ProfileStorage {
public:
    // The folder is made on the first write.
    explicit ConfigFolderStorage(std::filesystem::path folder);

    std::optional<std::string> Read(std::string& error) override;
    bool Write(std::string_view text, std::string& error) override;
    // Renames the file to "profile.json.broken" (".broken-2" and on when that is taken).
    std::string SetAside() override;
    std::string Describe() const override { return file_.string(); }

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// The user's config folder for the game: $XDG_CONFIG_HOME/tapeplay when that is an absolute
// path, else ~/.config/tapeplay; empty when neither can be told.
std::filesystem::path UserConfigFolder();

}  // namespace tp
