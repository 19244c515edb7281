#pragma once
// The base of every dialog component; it sits on the root object of a dialog template.
// The manager calls Show on a fresh instance; the dialog closes itself through Close.

#include <memory>

#include "modal/ModalButton.h"
#include "modal/ModalContent.h"
#include "platform/engine/Component.h"

namespace Halvern::UI::Modal {

class Modal : public tp::Behaviour {
public:
    // Destroys the dialog's root object and everything beneath it, at the end of the frame.
    virtual void Close();
    // Fills the dialog from the content and puts button i on widget i.
    virtual void Show(const std::shared_ptr<ModalContentBase>& content,
                      const SharedModalButtons& modalButton) = 0;

protected:
    Modal() = default;
};

}  // namespace Halvern::UI::Modal
