#pragma once
// A coloured image (a filled rectangle where no picture is given).

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace tp::ui {

class Image : public Component {
public:
    Color color{1, 1, 1, 1};
    // Sets the colour and traces it as "color PATH R G B A".
    void SetColor(const Color& c);
};

}  // namespace tp::ui
