#pragma once
// The authored list of dialog templates, looked up by identifier. The first matching entry
// wins; matching is exact.

#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"
#include "platform/engine/Template.h"

namespace tp {
class TypeRegistry;
}

namespace Halvern::UI::Modal {

// One entry: an identifier and the template it stands for (which may be empty).
struct ModalData {
    std::string identifier;
    tp::TemplateRef prefab;
};

class ModalDatabase : public tp::DataAsset {
public:
    // The prefab of the first entry whose identifier equals the argument, or none.
    tp::TemplateRef GetModalTemplate(const std::string& identifier) const;

protected:
    std::vector<ModalData> m_ModalData;

private:
    friend void RegisterModalTypes(tp::TypeRegistry& registry);
};

}  // namespace Halvern::UI::Modal
