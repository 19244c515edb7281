#include "modal/ModalManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Reflection.h"

namespace Halvern::UI::Modal {

tp::Handle<ModalManager> ModalManager::s_Instance;

ModalManager::ModalManager() : m_DefaultIdentifier("Default") {}

void ModalManager::OnEnable() { s_Instance = tp::Handle<ModalManager>(this); }

// Clears the registration even when another manager holds it.
void ModalManager::OnDisable() { s_Instance.reset(); }

void ModalManager::DomainReset() { s_Instance.reset(); }

ModalManager* ModalManager::LiveManager() {
    ModalManager* manager = s_Instance.get();
    if (manager == nullptr) tp::Log::Error("Error! No ModalManager is enabled to show a modal");
    return manager;
}

tp::Handle<Modal> ModalManager::Show(const std::string& identifier,
                                     const std::shared_ptr<ModalContentBase>& content,
                                     const SharedModalButtons& buttons) {
    ModalManager* manager = LiveManager();
    if (manager == nullptr) return {};
    return manager->ShowModal(identifier, content, buttons);
}

tp::Handle<Modal> ModalManager::Show(const std::string& title, const std::string& body,
                                     const SharedModalButtons& buttons) {
    ModalManager* manager = LiveManager();
    if (manager == nullptr) return {};
    auto content = std::make_shared<GenericModalContent>();
    content->SetTitle(title);
    content->SetBody(body);
    const std::string identifier = manager->m_DefaultIdentifier;
    return manager->ShowModal(identifier, content, buttons);
}

tp::Handle<Modal> ModalManager::ShowModal(const std::string& identifier,
                                          const std::shared_ptr<ModalContentBase>& content,
                                          const SharedModalButtons& buttons) {
    if (!m_ModalDatabase) {
        tp::Log::Error("Error! The ModalManager at " + gameObject()->Path() +
                       " has no modal database (m_ModalDatabase) to look up the identifier: " + identifier);
        return {};
    }
    tp::TemplateRef prefab = m_ModalDatabase->GetModalTemplate(identifier);
    if (!prefab) {
        tp::Log::Error("Error! Failed to get a modal prefab with the identifier: " + identifier +
                       ". Ensure that the identifier matches the one in the database");
        return {};
    }
    tp::GameObject* instance = engine().Instantiate(prefab, gameObject());
    if (instance == nullptr) return {};  // the engine has reported why
    Modal* modal = instance->GetComponent<Modal>();
    if (modal == nullptr) {
        tp::Log::Error("Error! The modal prefab " + prefab->path() + " with the identifier: " + identifier +
                       " has no Modal component on its root object");
        engine().Destroy(instance);
        return {};
    }
    tp::Handle<Modal> result(modal);
    modal->Show(content, buttons);
    return result;
}

void ModalManager::Lint(std::vector<std::string>& problems) const {
    if (gameObject() == nullptr) return;
    const std::string where = gameObject()->Path();
    if (!m_ModalDatabase) {
        problems.push_back(where + ": ModalManager has no modal database (m_ModalDatabase)");
        return;
    }
    tp::TemplateRef fallback = m_ModalDatabase->GetModalTemplate(m_DefaultIdentifier);
    if (!fallback) {
        problems.push_back(where + ": the modal database holds no prefab for the default identifier '" +
                           m_DefaultIdentifier + "'");
        return;
    }
    // The template's root must carry a Modal, or every show with it fails.
    const tp::TypeRegistry& registry = gameObject()->engine().registry();
    const tp::TypeInfo* modalType = registry.Find(typeid(Modal));
    bool hasModal = false;
    const auto& root = fallback->object();
    if (modalType != nullptr && root.contains("components") && root["components"].is_array()) {
        for (const auto& c : root["components"]) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const tp::TypeInfo* type = registry.Find(c["type"].get<std::string>());
            hasModal = hasModal || (type != nullptr && type->IsA(*modalType));
        }
    }
    if (!hasModal)
        problems.push_back(where + ": the default modal prefab " + fallback->path() +
                           " has no Modal component on its root object");
}

}  // namespace Halvern::UI::Modal
