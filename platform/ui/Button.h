#pragma once
// A button: a click event, and a flag that says whether it takes clicks.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace tp::ui {

class Button : public Component {
public:
    bool interactable = true;
    Event<> onClick;
    // A press and release on the button: raises onClick when the button can take it.
    bool Click();
};

}  // namespace tp::ui
