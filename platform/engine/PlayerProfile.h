#pragma once
// What the game remembers of its player between runs: volume, mute, subtitles, full screen,
// and the episodes finished. Stored as one line of JSON through a ProfileStorage and saved on
// every change; a stored text that is no profile (no JSON object, over the size limit, nested
// too deep) is set aside with one warning and the defaults are used. Fields this version does
// not know are kept as they were. Each save applies its change to the text stored at that
// moment, so another player's saves on the same storage since are kept, and read.

#include <functional>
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
    // Applies the change here and to the stored profile, and saves.
    void Change(const std::function<void(nlohmann::json&)>& apply);

    std::unique_ptr<ProfileStorage> storage_;
    nlohmann::json doc_ = nlohmann::json::object();
};

}  // namespace tp
