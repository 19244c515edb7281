#include "platform/engine/PlayerProfile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace tp {
namespace {

constexpr const char* kVolume = "volume";
constexpr const char* kMuted = "muted";
constexpr const char* kSubtitles = "subtitles";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kFinished = "finished";

}  // namespace

PlayerProfile::PlayerProfile(std::unique_ptr<ProfileStorage> storage)
    : storage_(std::move(storage)) {
    std::string error;
    auto text = storage_->Read(error);
    if (!error.empty()) {
        // What cannot be read is not overwritten either: this run keeps its settings to itself.
        Log::Warning(error + "; settings and progress are not remembered in this run");
        storage_ = std::make_unique<MemoryStorage>();
        return;
    }
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
        doc_ = std::move(doc);
        return;
    }
    const std::string where = storage_->Describe();
    const std::string moved = storage_->SetAside();
    Log::Warning(where + ": not a settings file (" +
                 (doc.is_discarded() ? "no valid JSON" : "not a JSON object") + "); " +
                 (moved.empty() ? "it is replaced" : "set aside as " + moved) +
                 ", the defaults are used");
}

template <class T>
T PlayerProfile::Get(const char* key, T fallback) const {
    auto it = doc_.find(key);
    if (it == doc_.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else {
        return it->is_number() ? it->template get<T>() : fallback;
    }
}

void PlayerProfile::Set(const char* key, nlohmann::json value) {
    auto it = doc_.find(key);
    if (it != doc_.end() && *it == value) return;
    doc_[key] = std::move(value);
    Save();
}

float PlayerProfile::volume() const {
    return std::clamp(Get(kVolume, 1.0f), 0.0f, 1.0f);
}
bool PlayerProfile::muted() const {
    return Get(kMuted, false);
}
bool PlayerProfile::subtitles() const {
    return Get(kSubtitles, true);
}
bool PlayerProfile::fullscreen() const {
    return Get(kFullscreen, false);
}

bool PlayerProfile::finished(std::string_view episode) const {
    auto it = doc_.find(kFinished);
    if (it == doc_.end() || !it->is_array()) return false;
    return std::any_of(it->begin(), it->end(), [&](const nlohmann::json& e) {
        return e.is_string() && e.get_ref<const std::string&>() == episode;
    });
}

// Whole percents, so the file reads 0.8 rather than a float's last digits.
void PlayerProfile::SetVolume(float volume) {
    Set(kVolume, std::round(std::clamp(static_cast<double>(volume), 0.0, 1.0) * 100.0) / 100.0);
}
void PlayerProfile::SetMuted(bool muted) {
    Set(kMuted, muted);
}
void PlayerProfile::SetSubtitles(bool on) {
    Set(kSubtitles, on);
}
void PlayerProfile::SetFullscreen(bool on) {
    Set(kFullscreen, on);
}

void PlayerProfile::MarkFinished(std::string_view episode) {
    if (finished(episode)) return;
    auto& list = doc_[kFinished];
    if (!list.is_array()) list = nlohmann::json::array();
    list.push_back(std::string(episode));
    Save();
}

void PlayerProfile::Save() {
    std::string error;
    if (!storage_->Write(doc_.dump(2) + "\n", error)) Log::Warning(error);
}

}  // namespace tp
