#include "apps/runner/ObjectPath.h"

#include <vector>

namespace tp::runner {
namespace {

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

bool EndsWith(const GameObject& object, const std::vector<std::string_view>& parts) {
    const GameObject* o = &object;
    for (size_t i = parts.size(); i-- > 0;) {
        if (o == nullptr || o->name() != parts[i]) return false;
        o = o->parent();
    }
    return true;
}

}  // namespace

GameObject* FindByPathSuffix(const Engine& engine, std::string_view path) {
    const auto parts = Split(path);
    GameObject* first = nullptr;
    GameObject* firstActive = nullptr;
    engine.ForEachObject([&](GameObject& o) {
        if (firstActive != nullptr || !EndsWith(o, parts)) return;
        if (first == nullptr) first = &o;
        if (o.activeInHierarchy()) firstActive = &o;
    });
    return firstActive != nullptr ? firstActive : first;
}

}  // namespace tp::runner
