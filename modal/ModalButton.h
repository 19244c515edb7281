#pragma once
// One dialog button as the caller describes it. The dialog holds the caller's list by
// reference and reads the callback and the close flag again on each click.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Halvern::UI::Modal {

class ModalButton {
public:
    ModalButton() = default;

    // Caption written into the widget's label when the dialog is shown.
    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }

    // Run on a click; may be empty.
    const std::function<void()>& Callback() const { return m_Callback; }
    void SetCallback(std::function<void()> callback) { m_Callback = std::move(callback); }

    // Whether the dialog closes once the callback has run.
    bool CloseOnClick() const { return m_CloseOnClick; }
    void SetCloseOnClick(bool close) { m_CloseOnClick = close; }

private:
    std::string m_Text;
    std::function<void()> m_Callback;
    bool m_CloseOnClick = true;
};

// The caller's list of buttons, shared with every dialog that shows it.
using ModalButtonList = std::vector<std::shared_ptr<ModalButton>>;
using SharedModalButtons = std::shared_ptr<ModalButtonList>;

}  // namespace Halvern::UI::Modal
