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

namespace {

// Persistent objects first, then the scene, each before its children, as ForEachObject goes;
// a walk of its own, since a play script asks every frame while it waits and stops at the first
// active match.
struct SuffixSearch {
    const std::vector<std::string_view>& parts;
    GameObject* first = nullptr;
    GameObject* firstActive = nullptr;

    bool Visit(const std::vector<std::unique_ptr<GameObject>>& list) {
        for (const auto& o : list) {
            if (o->name() == parts.back() && EndsWith(*o, parts)) {
                if (first == nullptr) first = o.get();
                if (o->activeInHierarchy()) {
                    firstActive = o.get();
                    return true;
                }
            }
            if (Visit(o->children())) return true;
        }
        return false;
    }
};

}  // namespace

GameObject* FindByPathSuffix(const Engine& engine, std::string_view path) {
    const auto parts = Split(path);
    SuffixSearch search{parts};
    if (!search.Visit(engine.persistentRoots())) search.Visit(engine.sceneRoots());
    return search.firstActive != nullptr ? search.firstActive : search.first;
}

}  // namespace tp::runner
