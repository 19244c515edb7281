/*
 * Builds the dialog template and button lists that the modal tests feed in, starts a scene around
 * them and reads widgets back from a shown dialog. StartModals has to run before a test shows
 * anything. The readers find widgets by the child names that DialogTemplate writes, so a name
 * changed there must change in them too. A missing object or component gives null or a placeholder
 * text, so a test fails on a comparison.
 */
#include "tests/modal/ModalFixture.h"

#include <nlohmann/json.hpp>

namespace modaltest {

std::string DialogTemplate(int widgets) {
    // Both start as explicit arrays, so that zero widgets dump as [] and not as null.
    nlohmann::json buttons = nlohmann::json::array();
    nlohmann::json refs = nlohmann::json::array();
    for (int i = 0; i < widgets; ++i) {
        const std::string name = "Button" + std::to_string(i);
        buttons.push_back({{"name", name},
                           {"components", {{{"type", "Button"}}}},
                           {"children", {{{"name", "Label"},
                                          {"components", {{{"type", "Text"},
                                                           {"text", "Caption" + std::to_string(i)}}}}}}}});
        // References are pushed in the same order as the children, so slot i of m_Buttons is
        // ButtonI.
        refs.push_back("Buttons/" + name);
    }
    // The order counts: tests that edit the parsed template reach the dialog component as
    // components[0] and the Buttons object as children[2].
    nlohmann::json root = {
        {"name", "Dialog"},
        {"components",
         {{{"type", "GenericModal"}, {"m_Title", "Title"}, {"m_Body", "Body"}, {"m_Buttons", refs}}}},
        {"children",
         {{{"name", "Title"}, {"components", {{{"type", "Text"}, {"text", "template title"}}}}},
          {{"name", "Body"}, {"components", {{{"type", "Text"}, {"text", "template body"}}}}},
          {{"name", "Buttons"}, {"children", buttons}}}}};
    return root.dump();
}

SharedModalButtons MakeButtons(std::initializer_list<const char*> captions) {
    auto list = std::make_shared<ModalButtonList>();
    for (const char* c : captions) {
        auto b = std::make_shared<ModalButton>();
        b->SetText(c);
        list->push_back(b);
    }
    return list;
}

void ModalFixture::StartModals(const std::string& templateJson, const std::string& managerFields,
                               const std::string& extraObjects) {
    content.Write("templates/t.json", templateJson);
    content.Write("assets/db.json",
                  R"({"type": "ModalDatabase",
                      "m_ModalData": [{"identifier": "Default", "prefab": "templates/t.json"}]})");
    // Given fields replace the default whole, so a caller that still wants a database has to name
    // it again beside its own fields.
    const std::string fields =
        managerFields.empty() ? std::string(R"("m_ModalDatabase": "assets/db.json")") : managerFields;
    std::string objects = R"({"name": "Modals", "components": [{"type": "ModalManager", )" + fields + "}]}";
    if (!extraObjects.empty()) objects += ", " + extraObjects;
    Start({R"({"name": "modal-test", "objects": [)" + objects + "]}"});
    // Drops the events of the boot and the first frame, so the next TakeTrace holds what the test
    // itself caused.
    TakeTrace();
}

tp::GameObject* ModalFixture::Widget(const tp::Handle<Modal>& dialog, int i) const {
    if (!dialog) return nullptr;
    tp::GameObject* buttons = dialog->gameObject()->FindChild("Buttons");
    return buttons ? buttons->FindChild("Button" + std::to_string(i)) : nullptr;
}

tp::ui::Button* ModalFixture::ButtonOf(const tp::Handle<Modal>& dialog, int i) const {
    tp::GameObject* w = Widget(dialog, i);
    return w ? w->GetComponent<tp::ui::Button>() : nullptr;
}

std::string ModalFixture::Caption(const tp::Handle<Modal>& dialog, int i) const {
    tp::GameObject* w = Widget(dialog, i);
    tp::GameObject* label = w ? w->FindChild("Label") : nullptr;
    auto* text = label ? label->GetComponent<tp::ui::Text>() : nullptr;
    return text ? text->text : std::string("<no label>");
}

std::string ModalFixture::TextAt(const tp::Handle<Modal>& dialog, const std::string& child) const {
    if (!dialog) return "<no dialog>";
    tp::GameObject* o = dialog->gameObject()->FindChild(child);
    auto* text = o ? o->GetComponent<tp::ui::Text>() : nullptr;
    return text ? text->text : std::string("<no text>");
}

}  // namespace modaltest
