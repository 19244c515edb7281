#include "modal/ModalDatabase.h"

namespace Halvern::UI::Modal {

tp::TemplateRef ModalDatabase::GetModalTemplate(const std::string& identifier) const {
    for (const auto& entry : m_ModalData) {
        if (entry.identifier == identifier) return entry.prefab;
    }
    return nullptr;
}

}  // namespace Halvern::UI::Modal
