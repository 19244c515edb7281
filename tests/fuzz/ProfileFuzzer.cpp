// The player's profile: a stored text read by one player, then changed by two players at once
// on the same storage (two windows on one config folder, two tabs), with a stranger's broken
// text now and then in between, and read back by a third.
//
// Input: byte 0 says the storage (bit 7: the config folder in the scratch folder, else memory)
// and how many step bytes follow (its low four bits); the rest is the stored text.
// Each step byte: bits 0-2 the step (volume, mute, subtitles, full screen, an episode finished,
// a broken text written over the profile, a read-back check), bit 3 which of the two players,
// bits 4-7 the value.
//
// Promises beyond no crash, hang or sanitizer report:
// - a stored text is kept exactly when the JSON reader takes it, within the profile's limits,
//   as an object; else it is set aside unchanged, with one warning;
// - the volume reads between 0 and 1;
// - every save is one line of JSON the reader takes as an object, at most a few times the size
//   of what was stored (numbers may be spelled longer), and keeps every field this version does
//   not know as it was read;
// - what one player changed (and saw change) is never lost to the other's later saves: a third
//   player reads the last value each setting was given and every episode either finished.

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/ConfigFolderStorage.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerProfile.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 4> kEpisodes{"episode1", "episode2", "episode3", "ferry"};
constexpr std::array<const char*, 5> kKnown{"volume", "muted", "subtitles", "fullscreen",
                                            "finished"};

// Two players' view of one memory storage.
class SharedMemory : public ProfileStorage {
public:
    explicit SharedMemory(std::shared_ptr<MemoryStorage> memory) : memory_(std::move(memory)) {}
    std::optional<std::string> Read(std::string& error) override { return memory_->Read(error); }
    bool Update(const Change& change, std::string& error) override {
        return memory_->Update(change, error);
    }
    std::string SetAside() override { return memory_->SetAside(); }
    std::string Describe() const override { return memory_->Describe(); }

private:
    std::shared_ptr<MemoryStorage> memory_;
};

// The storage under test: memory or a config folder, its text, what was set aside last.
class Place {
public:
    Place(bool folder, const std::string& text) : folder_(folder) {
        if (folder_) {
            dir_ = fuzz::ScratchContent::Get().root() / "profile";
            std::error_code ec;
            fs::remove_all(dir_, ec);
            fs::create_directories(dir_);
            std::ofstream(dir_ / "profile.json", std::ios::binary) << text;
        } else {
            memory_ = std::make_shared<MemoryStorage>(text);
        }
    }
    std::unique_ptr<ProfileStorage> Open() const {
        if (folder_) return std::make_unique<ConfigFolderStorage>(dir_);
        return std::make_unique<SharedMemory>(memory_);
    }
    std::optional<std::string> Text() const {
        if (!folder_) return memory_->text();
        return ReadFile(dir_ / "profile.json");
    }
    void Overwrite(const std::string& text) const {
        std::string error;
        if (folder_)
            std::ofstream(dir_ / "profile.json", std::ios::binary | std::ios::trunc) << text;
        else
            memory_->Update([&](const std::optional<std::string>&) { return text; }, error);
    }
    // What the n-th setting aside kept (counted from 1).
    std::optional<std::string> SetAside(int n) const {
        if (!folder_) return memory_->setAside();
        return ReadFile(dir_ / ("profile.json.broken" + (n == 1 ? "" : "-" + std::to_string(n))));
    }

private:
    static std::optional<std::string> ReadFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool folder_;
    fs::path dir_;
    std::shared_ptr<MemoryStorage> memory_;
};

bool Readable(const std::string& text, nlohmann::json& doc) {
    std::vector<LoadProblem> problems;
    return ParseJsonText(text, "profile", doc, problems, kProfileLimit) && doc.is_object();
}

// What a third player must read: each setting's last value, every episode finished.
struct Expected {
    std::optional<float> volume;
    std::optional<bool> flags[3];  // muted, subtitles, fullscreen
    std::set<std::string> finished;
};

void CheckReadBack(const Place& place, const Expected& expected) {
    PlayerProfile third(place.Open());
    if (expected.volume)
        fuzz::Check(std::fabs(third.volume() - *expected.volume) < 0.006f,
                    "the volume last set is read back");
    const bool flags[3] = {third.muted(), third.subtitles(), third.fullscreen()};
    for (int i = 0; i < 3; ++i)
        if (expected.flags[i])
            fuzz::Check(flags[i] == *expected.flags[i], "each setting last set is read back");
    for (const auto& e : expected.finished)
        fuzz::Check(third.finished(e), "every episode either player finished is read back");
}

// The stored text after a save, checked; returns it parsed.
nlohmann::json CheckSaved(const std::string& text, const nlohmann::json& original,
                          std::size_t storedSize, std::size_t steps) {
    fuzz::Check(!text.empty() && text.find('\n') == text.size() - 1, "a save is one line of JSON");
    nlohmann::json doc;
    fuzz::Check(Readable(text, doc), "a save reads back as a profile");
    fuzz::Check(text.size() <= 8 * storedSize + 64 * (steps + 2),
                "a save is at most a few times the size of what was stored");
    for (const auto& [key, value] : original.items()) {
        if (std::find(std::begin(kKnown), std::end(kKnown), key) != std::end(kKnown)) continue;
        fuzz::Check(doc.contains(key) && doc[key] == value, "unknown fields are kept as they were");
    }
    return doc;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool folder = (data[0] & 0x80) != 0;
    const std::size_t steps = std::min<std::size_t>(data[0] & 0x0f, size - 1);
    const std::uint8_t* step = data + 1;
    const std::string text(reinterpret_cast<const char*>(data + 1 + steps), size - 1 - steps);
    Place place(folder, text);

    int warnings = 0;
    ScopedLogSink count(
        [&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    nlohmann::json original;
    const bool readable = Readable(text, original);
    std::array<std::unique_ptr<PlayerProfile>, 2> players;
    players[0] = std::make_unique<PlayerProfile>(place.Open());
    int setAside = readable ? 0 : 1;
    fuzz::Check(warnings == (readable ? 0 : 1), "a stored text that is no profile warns once");
    if (!readable)
        fuzz::Check(place.SetAside(1) == text, "a text that is no profile is set aside unchanged");
    else
        fuzz::Check(place.Text() == text, "reading a profile changes nothing");
    if (!readable) original = nlohmann::json::object();
    players[1] = std::make_unique<PlayerProfile>(place.Open());

    Expected expected;
    bool broken = false;     // a stranger's text is stored: the next save sets it aside
    bool savedOnce = false;  // the stored text is one a save wrote
    const std::string stranger = "{\"a stranger's\": ";
    for (std::size_t i = 0; i < steps; ++i) {
        PlayerProfile& p = *players[(step[i] >> 3) & 1];
        const int value = step[i] >> 4;
        const int kind = step[i] & 7;
        if (kind == 5) {
            place.Overwrite(stranger);
            broken = true;
            continue;
        }
        if (kind > 5) {
            if (!broken) CheckReadBack(place, expected);
            continue;
        }
        const auto before = place.Text();
        // The step, the key it changes, and the value a save of it stores.
        const char* key = kKnown[static_cast<std::size_t>(kind)];
        nlohmann::json written;
        bool changed = false;  // the player saw it change
        const char* episode = kEpisodes[static_cast<std::size_t>(value) % kEpisodes.size()];
        if (kind == 0) {
            const float before = p.volume();
            p.SetVolume(static_cast<float>(value) / 15.0f);
            written = std::round(value * 100.0 / 15.0) / 100.0;
            changed = p.volume() != before;
        } else if (kind < 4) {
            const bool on = (value & 1) != 0;
            const auto get = [&] {
                return kind == 1 ? p.muted() : kind == 2 ? p.subtitles() : p.fullscreen();
            };
            const bool before = get();
            if (kind == 1) p.SetMuted(on);
            if (kind == 2) p.SetSubtitles(on);
            if (kind == 3) p.SetFullscreen(on);
            written = on;
            changed = get() != before;
        } else {
            changed = !p.finished(episode);
            p.MarkFinished(episode);
            fuzz::Check(p.finished(episode), "a finished episode reads as finished");
        }
        fuzz::Check(p.volume() >= 0.0f && p.volume() <= 1.0f, "the volume reads between 0 and 1");

        const auto now = place.Text();
        if (broken && now != stranger) {
            ++setAside;
            fuzz::Check(place.SetAside(setAside) == stranger,
                        "a broken text met by a save is set aside unchanged");
            // The saving player's view replaces it: what it knows is what a reader gets.
            broken = false;
            expected = Expected{};
            expected.volume = p.volume();
            expected.flags[0] = p.muted();
            expected.flags[1] = p.subtitles();
            expected.flags[2] = p.fullscreen();
            for (const char* e : kEpisodes)
                if (p.finished(e)) expected.finished.insert(e);
        }
        if (broken) continue;
        if (!now) {
            fuzz::Check(!changed, "a change the player saw is stored at once");
            continue;
        }
        savedOnce = savedOnce || now != before;
        nlohmann::json doc;
        if (savedOnce)
            doc = CheckSaved(*now, original, text.size(), steps);
        else
            Readable(*now, doc);
        // What a player saw change is stored at once; a value stored is the last one given.
        bool stored = false;
        if (kind == 4) {
            const auto list = doc.find("finished");
            stored = list != doc.end() && list->is_array() &&
                     std::find(list->begin(), list->end(), episode) != list->end();
            if (stored) expected.finished.insert(episode);
        } else {
            const auto it = doc.find(key);
            stored = it != doc.end() && *it == written;
            if (stored && kind == 0) expected.volume = static_cast<float>(written.get<double>());
            if (stored && kind > 0) expected.flags[kind - 1] = written.get<bool>();
        }
        if (changed) fuzz::Check(stored, "a change the player saw is stored at once");
    }
    if (!broken) CheckReadBack(place, expected);
    return 0;
}
