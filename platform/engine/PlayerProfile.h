#pragma once
// What the game remembers of its player between runs: volume, mute, subtitles, full screen,
// and the episodes finished. Stored as JSON through a ProfileStorage and saved on every change;
// a stored text that does not parse is set aside with one warning and the defaults are used.
// Fields this version does not know are kept as they were.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/ProfileStorage.h"

namespace tp {

class PlayerProfile {
public:
    // Reads the storage at once.
    explicit PlayerProfile(std::unique_ptr<ProfileStorage> storage);

    float volume() const;  // 0 to 1
    bool muted() const;
    bool subtitles() const;  // on unless the player turned them off
    bool fullscreen() const;
    bool finished(std::string_view episode) const;

    void SetVolume(float volume);
    void SetMuted(bool muted);
    void SetSubtitles(bool on);
    void SetFullscreen(bool on);
    void MarkFinished(std::string_view episode);

    ProfileStorage& storage() { return *storage_; }

private:
    template <class T>
    T Get(const char* key, T fallback) const;
    void Set(const char* key, nlohmann::json value);
    void Save();

    std::unique_ptr<ProfileStorage> storage_;
    nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace tp
