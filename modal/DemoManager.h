#pragma once
// The demo screen: one button opens a message dialog with "OK", the other a question dialog
// whose "YES" paints the background image a random opaque colour.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Widgets.h"

namespace tp {
class TypeRegistry;
}

namespace Halvern::UI::Modal {

class DemoManager : public tp::Behaviour {
public:
    tp::Handle<tp::ui::Button> button;   // opens the message dialog
    tp::Handle<tp::ui::Button> button2;  // opens the colour dialog
    tp::Handle<tp::ui::Image> image;     // the background the colour dialog repaints

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowMessageModal();
    void ShowColorModal();
    void ChangeBackgroundColor();
    void ReportUnset(const char* field) const;
};

}  // namespace Halvern::UI::Modal
