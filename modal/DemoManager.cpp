/*
 * Connects two buttons to two dialogs for as long as the component lives. Start adds the click
 * listeners and OnDestroy removes them; a click builds a fresh button list and hands it to
 * ModalManager. The colour change runs later, from the callback stored in the "YES" entry.
 */
#include "modal/DemoManager.h"

#include <memory>

#include "modal/ModalButton.h"
#include "modal/ModalManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Halvern::UI::Modal {

// The field name is spliced into the sentence, so "image" gives "has no image set".
void DemoManager::ReportUnset(const char* field) const {
    tp::Log::Error(std::string("Error! The DemoManager at ") + gameObject()->Path() + " has no " + field +
                   " set");
}

void DemoManager::Start() {
    // The listeners capture this handle instead of a raw pointer, so a click does nothing once the
    // handle no longer resolves.
    tp::Handle<DemoManager> self(this);
    if (tp::ui::Button* b = button.get())
        b->onClick.AddListener(this, "ShowMessageModal", [self] {
            if (DemoManager* demo = self.get()) demo->ShowMessageModal();
        });
    else
        ReportUnset("button");
    if (tp::ui::Button* b = button2.get())
        b->onClick.AddListener(this, "ShowColorModal", [self] {
            if (DemoManager* demo = self.get()) demo->ShowColorModal();
        });
    else
        ReportUnset("button2");
}

void DemoManager::OnDestroy() {
    // Owner and name must match the pair given to AddListener in Start.
    if (tp::ui::Button* b = button.get()) b->onClick.RemoveListener(this, "ShowMessageModal");
    if (tp::ui::Button* b = button2.get()) b->onClick.RemoveListener(this, "ShowColorModal");
}

void DemoManager::ShowMessageModal() {
    // The list starts with one null entry, which must be filled before it is shown.
    auto buttons = std::make_shared<ModalButtonList>(1);
    auto ok = std::make_shared<ModalButton>();
    // No callback is set, and CloseOnClick defaults to true, so a click just closes the dialog.
    ok->SetText("OK");
    (*buttons)[0] = ok;
    ModalManager::Show("Modal Title", "Show your message here", buttons);
}

void DemoManager::ShowColorModal() {
    auto buttons = std::make_shared<ModalButtonList>(2);
    auto yes = std::make_shared<ModalButton>();
    yes->SetText("YES");
    // The dialog may outlive the demo; the callback reaches it only while it exists.
    yes->SetCallback([self = tp::Handle<DemoManager>(this)] {
        if (DemoManager* demo = self.get()) demo->ChangeBackgroundColor();
    });
    (*buttons)[0] = yes;
    auto no = std::make_shared<ModalButton>();
    no->SetText("NO");
    (*buttons)[1] = no;
    ModalManager::Show("Change Background Color", "Change background color to a random color", buttons);
}

void DemoManager::ChangeBackgroundColor() {
    tp::ui::Image* target = image.get();
    // An unset image is reported on the click, not in Start.
    if (target == nullptr) return ReportUnset("image");
    const float r = tp::Random::Value();
    const float g = tp::Random::Value();
    const float b = tp::Random::Value();
    target->SetColor(tp::Color{r, g, b, 1.0f});
}

}  // namespace Halvern::UI::Modal
