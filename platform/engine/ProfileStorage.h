#pragma once
// Where the player's profile text lives between runs: a file in the user's config folder on a
// desktop, the page's local storage in a browser, memory in tests and headless runs. The
// profile itself neither knows nor cares which.

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/TextFile.h"

namespace tp {

// A profile is a few settings and the episodes finished; anything larger is not one.
inline constexpr SizeLimit kProfileLimit{std::size_t{1} << 20, "a profile"};

class ProfileStorage {
public:
    // From the text stored now (none when nothing is), the text to store instead; none leaves
    // the stored text as it is.
    using Change = std::function<std::optional<std::string>(const std::optional<std::string>&)>;

    virtual ~ProfileStorage() = default;
    // The stored text; none when nothing was stored yet or it cannot be read (error says why).
    virtual std::optional<std::string> Read(std::string& error) = 0;
    // Reads the stored text and replaces it as a whole with what `change` makes of it. Another
    // player on the same storage (a second window, a second tab) changes it before or after,
    // never between the read and the write, so neither loses what the other saved; a crash
    // midway leaves the old text or the new one.
    virtual bool Update(const Change& change, std::string& error) = 0;
    // Moves text that cannot be used out of the way, kept for the player to look at (never
    // over an earlier one); returns where it went, empty when it could not be moved.
    virtual std::string SetAside() = 0;
    // Names the place in messages ("~/.config/tapeplay/profile.json", say).
    virtual std::string Describe() const = 0;
};

// Keeps the text for as long as the process runs.
class MemoryStorage : public ProfileStorage {
public:
    explicit MemoryStorage(std::optional<std::string> text = std::nullopt)
        : text_(std::move(text)) {}
    std::optional<std::string> Read(std::string&) override { return text_; }
    bool Update(const Change& change, std::string&) override {
        if (auto next = change(text_)) text_ = std::move(next);
        return true;
    }
    std::string SetAside() override {
        setAside_ = std::move(text_);
        text_.reset();
        return "memory";
    }
    std::string Describe() const override { return "the profile in memory"; }
    const std::optional<std::string>& text() const { return text_; }
    const std::optional<std::string>& setAside() const { return setAside_; }

private:
    std::optional<std::string> text_;
    std::optional<std::string> setAside_;
};

}  // namespace tp
