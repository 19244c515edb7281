#pragma once
// The profile as a file in a folder. Each save locks the file's folder, reads the file as it is
// now, and writes the new text to a temporary file beside it, flushed to disk and renamed over
// the old one: a crash never leaves half a file, and two players on one folder take turns. A
// profile.json that is a symbolic link is saved where it points, and the link stays.

#include <filesystem>

#include "platform/engine/ProfileStorage.h"

namespace tp {

class ConfigFolderStorage : public ProfileStorage {
public:
    // The folder is made on the first write.
    explicit ConfigFolderStorage(std::filesystem::path folder);

    std::optional<std::string> Read(std::string& error) override;
    // Also removes the temporary files that a save cut short (a killed process) left behind.
    bool Update(const Change& change, std::string& error) override;
    // Renames the file (the one a link points to) to "profile.json.broken" (".broken-2" and on
    // when that is taken).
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

// Why UserConfigFolder() is empty, as a warning for the player; empty when it is not.
std::string NoUserConfigFolderWarning();

}  // namespace tp
