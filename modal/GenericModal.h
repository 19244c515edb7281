#pragma once
// The generic dialog: a title label, a body label and a fixed, ordered set of button widgets.
// Waking hides every widget but the first; Show captions and wires one widget per entry.

#include <cstddef>
#include <vector>

#include "modal/Modal.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Widgets.h"

namespace tp {
class TypeRegistry;
}

namespace Halvern::UI::Modal {

class GenericModal : public Modal {
public:
    GenericModal() = default;

    // content must be a GenericModalContent; widget i receives modalButton entry i.
    void Show(const std::shared_ptr<ModalContentBase>& content,
              const SharedModalButtons& modalButton) override;

protected:
    void Awake() override;

    tp::Handle<tp::ui::Text> m_Title;                  // Modal title
    tp::Handle<tp::ui::Text> m_Body;                   // Modal body
    std::vector<tp::Handle<tp::ui::Button>> m_Buttons;  // Buttons in the modal

private:
    friend void RegisterModalTypes(tp::TypeRegistry& registry);
    void Wire(tp::ui::Button& widget, const SharedModalButtons& modalButton, size_t index);
};

}  // namespace Halvern::UI::Modal
