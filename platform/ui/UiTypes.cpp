/*
 * Registers the widget components by name, with the members that scene files can refer to.
 */
#include "platform/ui/UiTypes.h"

#include "platform/engine/EventCodec.h"
#include "platform/engine/FieldCodec.h"
#include "platform/ui/Widgets.h"

namespace tp::ui {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Register<Rect, Component>("Rect").Field("rect", &Rect::rect);
    // Op registers a method under a name, where Field registers a data member.
    registry.Register<Text, Component>("Text")
        .Field("text", &Text::text)
        .Field("size", &Text::size)
        .Field("color", &Text::color)
        .Field("align", &Text::align)
        .Op("SetText", &Text::SetText);
    registry.Register<TouchText, Component>("TouchText").Field("text", &TouchText::text);
    registry.Register<Image, Component>("Image").Field("color", &Image::color);
    registry.Register<Button, Component>("Button")
        .Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick);
    // The text is reachable in two ways: the field is the bare string, while SetText also raises
    // onValueChanged. Whether an answer was refused is not registered.
    registry.Register<InputField, Component>("InputField")
        .Field("text", &InputField::text)
        .Field("placeholder", &InputField::placeholder)
        .Field("interactable", &InputField::interactable)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Op("SetText", &InputField::SetText);
    // It has no fields: its presence on an object is all that ModalLayers looks for.
    registry.Register<ModalBlocker, Component>("ModalBlocker");
}

}  // namespace tp::ui
