#pragma once
// The player's profile in the page's local storage, under one key. A browser writes an item
// whole, so a closed tab leaves the old text or the new one; a text that cannot be used is moved
// to a key beside it (".broken", ".broken-2" and on, so none is lost). Storage the browser
// refuses (private modes, a full quota) is an error the profile reports, never a crash.

#include <string>

#include "platform/engine/ProfileStorage.h"

namespace tp::web {

class BrowserStorage : public ProfileStorage {
public:
    explicit BrowserStorage(std::string key = "tapeplay.profile") : key_(std::move(key)) {}
    std::optional<std::string> Read(std::string& error) override;
    bool Update(const Change& change, std::string& error) override;
    std::string SetAside() override;
    std::string Describe() const override;

private:
    std::string key_;
};

}  // namespace tp::web
