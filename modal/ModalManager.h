#pragma once
// The single entry point for opening a dialog. The most recently enabled manager is the live
// one; a show looks the template up, instantiates it under the manager's object, and hands
// the content and the buttons to the instance's Modal.

#include <memory>
#include <string>
#include <vector>

#include "modal/Modal.h"
#include "modal/ModalButton.h"
#include "modal/ModalContent.h"
#include "modal/ModalDatabase.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace tp {
class TypeRegistry;
}

namespace Halvern::UI::Modal {

class ModalManager : public tp::Behaviour {
public:
    ModalManager();

    // Shows the template stored under identifier; returns its Modal, or none.
    static tp::Handle<Modal> Show(const std::string& identifier,
                                  const std::shared_ptr<ModalContentBase>& content,
                                  const SharedModalButtons& buttons);
    // Shows the default template with a GenericModalContent of title and body.
    static tp::Handle<Modal> Show(const std::string& title, const std::string& body,
                                  const SharedModalButtons& buttons);

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    // The modal database reference, all modals will be retrieved from this database
    std::shared_ptr<ModalDatabase> m_ModalDatabase;
    // The identifier of the default modal
    std::string m_DefaultIdentifier;

private:
    friend void RegisterModalTypes(tp::TypeRegistry& registry);
    tp::Handle<Modal> ShowModal(const std::string& identifier,
                                const std::shared_ptr<ModalContentBase>& content,
                                const SharedModalButtons& buttons);
    // Runs once at start-up, before the first scene loads.
    static void DomainReset();
    static ModalManager* LiveManager();

    static tp::Handle<ModalManager> s_Instance;
};

}  // namespace Halvern::UI::Modal
