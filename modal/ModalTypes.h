#pragma once
// Registers the dialog kit's types and its start-up reset.

namespace tp {
class TypeRegistry;
}

namespace Halvern::UI::Modal {

void RegisterModalTypes(tp::TypeRegistry& registry);

}  // namespace Halvern::UI::Modal
