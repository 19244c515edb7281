#include "platform/web/BrowserStorage.h"

#include <cstdlib>

extern "C" {
// 1 with the text in *text (freed by the caller), 0 when nothing is stored, -1 when refused.
int tp_storage_read(const char* key, char** text);
// 1 when stored, 0 when refused.
int tp_storage_write(const char* key, const char* text, int length);
// 1 when the item moved to the first free key of TO, TO-2 ... (that key in *key, freed by the
// caller) or there was none (*key null), 0 when refused.
int tp_storage_move(const char* from, const char* to, char** key);
}

namespace tp::web {

std::optional<std::string> BrowserStorage::Read(std::string& error) {
    char* text = nullptr;
    const int found = tp_storage_read(key_.c_str(), &text);
    if (found < 0) {
        error = "the browser refuses its local storage";
        return std::nullopt;
    }
    if (found == 0 || text == nullptr) return std::nullopt;
    std::string result(text);
    std::free(text);
    return result;
}

// The read and the write run in one task of the page, so what other tabs saved before is kept.
// The browser offers no lock a synchronous save could wait on: two tabs saving in the same
// instant can still race, where two windows on a desktop take turns.
bool BrowserStorage::Update(const Change& change, std::string& error) {
    auto current = Read(error);
    if (!error.empty()) return false;
    const auto next = change(current);
    if (!next) return true;
    if (tp_storage_write(key_.c_str(), next->c_str(), static_cast<int>(next->size())) == 1)
        return true;
    error = "the browser refuses to store it (private mode or a full quota)";
    return false;
}

std::string BrowserStorage::SetAside() {
    const std::string aside = key_ + ".broken";
    char* moved = nullptr;
    if (tp_storage_move(key_.c_str(), aside.c_str(), &moved) != 1 || moved == nullptr) return {};
    const std::string where = "local storage '" + std::string(moved) + "'";
    std::free(moved);
    return where;
}

std::string BrowserStorage::Describe() const {
    return "local storage '" + key_ + "'";
}

}  // namespace tp::web
