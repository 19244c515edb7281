#include "modal/ModalTypes.h"

#include "modal/DemoManager.h"
#include "modal/GenericModal.h"
#include "modal/Modal.h"
#include "modal/ModalDataCodec.h"
#include "modal/ModalDatabase.h"
#include "modal/ModalManager.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Reflection.h"

namespace Halvern::UI::Modal {

void RegisterModalTypes(tp::TypeRegistry& registry) {
    registry.Register<ModalDatabase, tp::DataAsset>("ModalDatabase")
        .Field("m_ModalData", &ModalDatabase::m_ModalData);
    registry.Register<Modal, tp::Behaviour>("Modal").Op("Close", &Modal::Close);
    registry.Register<GenericModal, Modal>("GenericModal")
        .Field("m_Title", &GenericModal::m_Title)
        .Field("m_Body", &GenericModal::m_Body)
        .Field("m_Buttons", &GenericModal::m_Buttons);
    registry.Register<ModalManager, tp::Behaviour>("ModalManager")
        .Field("m_ModalDatabase", &ModalManager::m_ModalDatabase)
        .Field("m_DefaultIdentifier", &ModalManager::m_DefaultIdentifier);
    registry.Register<DemoManager, tp::Behaviour>("DemoManager")
        .Field("button", &DemoManager::button)
        .Field("button2", &DemoManager::button2)
        .Field("image", &DemoManager::image);
    registry.AddStartupHook("ModalManager.DomainReset", &ModalManager::DomainReset);
}

}  // namespace Halvern::UI::Modal
