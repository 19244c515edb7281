#pragma once
// A scene with a live ModalManager whose database maps "Default" to a small dialog template
// written by the test, plus helpers to reach a dialog's widgets.

#include <initializer_list>
#include <string>

#include "modal/ModalButton.h"
#include "modal/ModalManager.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace modaltest {

using namespace Halvern::UI::Modal;

// A generic dialog with a title, a body and `widgets` button widgets "Buttons/ButtonI", each
// with a child label captioned "CaptionI".
std::string DialogTemplate(int widgets);

// The buttons, one per caption, with the defaults of a new ModalButton.
SharedModalButtons MakeButtons(std::initializer_list<const char*> captions);

class ModalFixture : public tp::testing::EngineFixture {
protected:
    // Writes templates/t.json and a database mapping "Default" to it, then starts a scene with
    // a manager on "Modals" (its fields as given) followed by the extra objects, if any.
    void StartModals(const std::string& templateJson, const std::string& managerFields = "",
                     const std::string& extraObjects = "");

    tp::GameObject* Widget(const tp::Handle<Modal>& dialog, int i) const;
    tp::ui::Button* ButtonOf(const tp::Handle<Modal>& dialog, int i) const;
    std::string Caption(const tp::Handle<Modal>& dialog, int i) const;
    std::string TextAt(const tp::Handle<Modal>& dialog, const std::string& child) const;
    int ErrorCount() const { return log.Count(tp::LogLevel::Error); }
};

}  // namespace modaltest
