/*
 * Fills a dialog's labels and turns caller-supplied button entries into live widgets. Awake sets
 * the starting visibility, Show checks its input and passes each usable entry to Wire, and Wire
 * activates, captions and connects one widget. Awake has to run before Show, since it would
 * otherwise hide widgets already wired. Problems are logged, and work goes on wherever the
 * remaining parts can still be shown.
 */
#include "modal/GenericModal.h"

#include <fmt/format.h>

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Halvern::UI::Modal {
namespace {

// Falls back to "?" so that an error can be logged even without a game object.
std::string PathOf(const tp::Component& c) {
    return c.gameObject() != nullptr ? c.gameObject()->Path() : std::string("?");
}

}  // namespace

void GenericModal::Awake() {
    if (m_Buttons.empty()) {
        tp::Log::Error(fmt::format("Error! The modal at {} has no button widgets (m_Buttons is empty)",
                                   PathOf(*this)));
        return;
    }
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        if (tp::ui::Button* widget = m_Buttons[i].get()) {
            widget->gameObject()->SetActive(false);
        } else {
            tp::Log::Error(fmt::format("Error! The modal at {} has no button widget in slot {} of m_Buttons",
                                       PathOf(*this), i));
        }
    }
    // Index 0 exists because an empty list returned above, but its handle may still be null.
    if (tp::ui::Button* first = m_Buttons[0].get()) first->gameObject()->SetActive(true);
}

void GenericModal::Show(const std::shared_ptr<ModalContentBase>& content,
                        const SharedModalButtons& modalButton) {
    // The cast gives null both for null content and for content of another type, so one check
    // covers both, before any label changes.
    const auto* generic = dynamic_cast<const GenericModalContent*>(content.get());
    if (generic == nullptr) {
        tp::Log::Error(fmt::format("Error! The modal at {} was given no GenericModalContent; it stays as it was",
                                   PathOf(*this)));
        return;
    }
    if (tp::ui::Text* title = m_Title.get())
        title->SetText(generic->Title());
    else
        tp::Log::Error(fmt::format("Error! The modal at {} has no title label (m_Title)", PathOf(*this)));
    if (tp::ui::Text* body = m_Body.get())
        body->SetText(generic->Body());
    else
        tp::Log::Error(fmt::format("Error! The modal at {} has no body label (m_Body)", PathOf(*this)));

    if (!modalButton) {
        tp::Log::Error(fmt::format("Error! The modal at {} was given no ModalButton array", PathOf(*this)));
        return;
    }
    const size_t capacity = m_Buttons.size();
    // The size is read again on every pass because activating a widget in Wire may run code that
    // changes the shared list.
    for (size_t i = 0; i < modalButton->size(); ++i) {
        // With 2 widgets and 3 entries, entries 0 and 1 are already wired when index 2 logs the
        // error and ends the loop.
        if (i >= capacity) {
            const size_t given = modalButton->size();
            tp::Log::Error(fmt::format(
                "Maximum number of buttons of this modal is {0}. But {1} ModalButton was given. "
                "To display all buttons increase the size of the button array to at least {2}",
                capacity, given, given));
            return;
        }
        tp::ui::Button* widget = m_Buttons[i].get();
        if (widget == nullptr) {
            tp::Log::Error(fmt::format("Error! The modal at {} has no button widget in slot {} of m_Buttons",
                                       PathOf(*this), i));
            continue;
        }
        // A skipped entry leaves its widget as it was, so widget 0 can remain visible from Awake.
        if (!(*modalButton)[i]) {
            tp::Log::Error(fmt::format("Error! ModalButton {} given to the modal at {} is empty", i,
                                       PathOf(*this)));
            continue;
        }
        Wire(*widget, modalButton, i);
    }
}

void GenericModal::Wire(tp::ui::Button& widget, const SharedModalButtons& modalButton, size_t index) {
    // The activation comes first: the label search considers active objects only, and what the
    // widget runs on activation may change the entry, whose caption is read after it.
    widget.gameObject()->SetActive(true);
    // Show checked this entry already, but the activation just above may have emptied it or
    // shortened the list.
    if (index >= modalButton->size() || !(*modalButton)[index]) {
        tp::Log::Error(fmt::format("Error! ModalButton {} given to the modal at {} is empty", index,
                                   PathOf(*this)));
        return;
    }
    const std::string caption = (*modalButton)[index]->Text();
    if (tp::ui::Text* label = tp::ui::FindText(*widget.gameObject()))
        label->SetText(caption);
    else
        tp::Log::Error(fmt::format("Error! The button widget {} has no active Text label for its caption",
                                   widget.gameObject()->Path()));

    // The handler holds the dialog and the widget through handles and the caller's list itself,
    // so it reads the entry as it stands at click time.
    tp::Handle<Modal> dialog(this);
    tp::Handle<tp::ui::Button> self(&widget);
    widget.onClick.AddListener([dialog, self, list = modalButton, index] {
        // Without the dialog the click is ignored altogether, callback included.
        if (!dialog) return;
        bool reported = false;  // a gone entry is one error line a click
        auto entryNow = [&]() -> std::shared_ptr<ModalButton> {
            if (index < list->size() && (*list)[index]) return (*list)[index];
            // exchange returns the old value: the first failed lookup gets false and logs, a
            // second gets true and returns quietly.
            if (std::exchange(reported, true)) return nullptr;
            tp::Log::Error(fmt::format("Error! ModalButton {} of the modal at {} is gone when its button is clicked",
                                       index, dialog ? PathOf(*dialog) : std::string("?")));
            return nullptr;
        };
        // The local shared_ptr keeps the entry alive even if its callback removes it from the
        // list.
        if (auto entry = entryNow()) {
            // A copy: the callback may replace the entry that holds it.
            std::function<void()> callback = entry->Callback();
            if (callback) callback();
        }
        // The entry is looked up again so that a callback can still change the close flag; if it
        // removed the entry, the dialog is not closed here.
        if (auto entry = entryNow()) {
            if (entry->CloseOnClick()) {
                if (Modal* modal = dialog.get()) modal->Close();
            }
        }
        // This stays last because it removes the running handler too; nothing captured is used
        // afterwards. The handle is resolved anew since the callback may have destroyed the
        // widget.
        if (tp::ui::Button* button = self.get()) button->onClick.RemoveAllListeners();
    });
}

}  // namespace Halvern::UI::Modal
