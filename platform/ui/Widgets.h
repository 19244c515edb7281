#pragma once
// The widget model: labels, buttons, text fields, images and their placement on the canvas.
// Drawing and input belong to a front end; this is what they draw and drive.

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ModalBlocker.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchText.h"
#include "platform/ui/UiTypes.h"
