/*
 * Closing destroys the game object that carries the dialog component.
 */
#include "modal/Modal.h"

#include "platform/engine/Engine.h"

namespace Halvern::UI::Modal {

void Modal::Close() { engine().Destroy(gameObject()); }

}  // namespace Halvern::UI::Modal
