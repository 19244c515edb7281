/*
 * Holds the player's settings as a JSON object in memory and merges each change into the stored
 * text. The constructor reads that text once; getters then answer from doc_ alone, with a default
 * for a missing or mistyped field. Setters hand an edit to Change, which applies it to doc_ and
 * again to the text as stored at that moment, then takes the merged result as the new doc_. A
 * failed read or save ends in a logged warning, and the run goes on with what it holds.
 */
#include "platform/engine/PlayerProfile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"

namespace tp {
namespace {

constexpr const char* kVolume = "volume";
constexpr const char* kMuted = "muted";
constexpr const char* kSubtitles = "subtitles";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kFinished = "finished";

// A stored text as a profile: a JSON object within the reader's limits. Else false, with why.
bool ParseProfile(const std::string& text, const std::string& where, nlohmann::json& out,
                  std::string& why) {
    std::vector<LoadProblem> problems;
    if (!ParseJsonText(text, where, out, problems, kProfileLimit)) {
        // Every failing path of ParseJsonText adds a problem, so front() exists; a text over the
        // size limit has no position to prefix.
        const LoadProblem& p = problems.front();
        why = p.where.empty() ? p.message : p.where + ": " + p.message;
        return false;
    }
    if (!out.is_object()) {
        why = "not a JSON object";
        return false;
    }
    return true;
}

void WarnSetAside(ProfileStorage& storage, const std::string& why, const char* then) {
    const std::string where = storage.Describe();
    const std::string moved = storage.SetAside();
    Log::Warning(where + ": not a settings file (" + why + "); " +
                 (moved.empty() ? "it is replaced" : "set aside as " + moved) + ", " + then);
}

}  // namespace

PlayerProfile::PlayerProfile(std::unique_ptr<ProfileStorage> storage)
    : storage_(std::move(storage)) {
    std::string error;
    auto text = storage_->Read(error);
    if (!error.empty()) {
        // What cannot be read is not overwritten either: this run keeps its settings to itself.
        Log::Warning(error + "; settings and progress are not remembered in this run");
        // Later changes then go to memory and succeed quietly, leaving the unreadable text
        // untouched.
        storage_ = std::make_unique<MemoryStorage>();
        return;
    }
    if (!text) return;
    nlohmann::json doc;
    std::string why;
    if (ParseProfile(*text, storage_->Describe(), doc, why)) {
        doc_ = std::move(doc);
        return;
    }
    WarnSetAside(*storage_, why, "the defaults are used");
}

// A stored "volume": "loud" reads as the fallback, while an integer 1 is accepted for a float.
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
    // An equal value costs no write; the comparison is with doc_, without reading the storage.
    if (it != doc_.end() && *it == value) return;
    Change([&](nlohmann::json& doc) { doc[key] = value; });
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
    // For 0.8f, widened to about 0.80000001, the product rounds to 80 and 0.8 is stored.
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
    Change([&](nlohmann::json& doc) {
        auto& list = doc[kFinished];
        // A missing key has just been created as null; that, or any other non-array, becomes an
        // empty list.
        if (!list.is_array()) list = nlohmann::json::array();
        // The stored list may already hold an episode that doc_ lacked. The return leaves only
        // this edit; the save goes on.
        for (const auto& e : list)
            if (e.is_string() && e.get_ref<const std::string&>() == episode) return;
        list.push_back(std::string(episode));
    });
}

void PlayerProfile::Change(const std::function<void(nlohmann::json&)>& apply) {
    // First on doc_, so the change holds for this run even if saving fails, and merge can store
    // doc_ when nothing usable is there.
    apply(doc_);
    std::string why;
    bool replaceBroken = false;
    const auto merge =
        [&](const std::optional<std::string>& current) -> std::optional<std::string> {
        nlohmann::json stored;
        if (current && ParseProfile(*current, storage_->Describe(), stored, why)) {
            apply(stored);
        } else if (current && !replaceBroken) {
            // Returning none keeps the broken text in place, so that it can be set aside once
            // Update returns.
            return std::nullopt;
        } else {
            stored = doc_;  // nothing stored: this run's profile, changed already
        }
        // One line: the size of the text follows the size of the data, whatever its nesting.
        std::string text =
            stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        doc_ = std::move(stored);
        return text;
    };
    std::string error;
    bool saved = storage_->Update(merge, error);
    if (saved && !why.empty()) {
        // Another player left a text that is no profile since this one started.
        WarnSetAside(*storage_, why, "this run's settings are saved in its place");
        // If the text could not be moved, the second pass meets it again and now writes doc_ over
        // it.
        replaceBroken = true;
        saved = storage_->Update(merge, error);
    }
    if (!saved) Log::Warning(error);
}

}  // namespace tp
