#pragma once
// Where the player's profile text lives between runs: a file in the user's config folder on a
// desktop, the page's local storage in a browser, memory in tests and headless runs. The
// profile itself neither knows nor cares which.

#include <optional>
#include <string>
#include <string_view>

namespace tp {

class ProfileStorage {
public:
    virtual ~ProfileStorage() = default;
    // The stored text; none when nothing was stored yet or it cannot be read (error says why).
    virtual std::optional<std::string> Read(std::string& error) = 0;
    // Replaces the stored text as a whole: a crash midway leaves the old text or the new one.
    virtual bool Write(std::string_view text, std::string& error) = 0;
    // Moves text that cannot be used out of the way, kept for the player to look at; returns
    // where it went.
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
    bool Write(std::string_view text, std::string&) override {
        text_ = std::string(text);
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
