#include "platform/web/BrowserStorage.h"

#include <cstdlib>

extern "C" {
// 1 with the text in *text (freed by the caller), 0 when nothing is stored, -1 when refused.
int tp_storage_read(const char* key, char** text);
// 1 when stored, 0 when refused.
int tp_storage_write(const char* key, const char* text, int length);
// 1 when the item moved (or there was none), 0 when refused.
int tp_storage_move(const char* from, const char* to);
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

bool BrowserStorage::Write(std::string_view text, std::string& error) {
    const std::string copy(text);
    if (tp_storage_write(key_.c_str(), copy.c_str(), static_cast<int>(copy.size())) == 1)
        return true;
    error = "the browser refuses to store it (private mode or a full quota)";
    return false;
}

std::string BrowserStorage::SetAside() {
    const std::string aside = key_ + ".broken";
    tp_storage_move(key_.c_str(), aside.c_str());
    return "local storage '" + aside + "'";
}

std::string BrowserStorage::Describe() const {
    return "local storage '" + key_ + "'";
}

}  // namespace tp::web
