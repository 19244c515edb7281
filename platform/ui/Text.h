#pragma once
// A text label.

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace tp::ui {

class Text : public Component {
public:
    std::string text;
    float size = 32;               // reference pixels
    Color color{1, 1, 1, 1};
    std::string align = "center";  // left, center or right
    void SetText(const std::string& value) { text = value; }
    // A text longer than is drawn (DrawLimits.h) is reported.
    void Lint(std::vector<std::string>& problems) const override;
};

// The first active Text on the object or beneath it, the object itself first.
Text* FindText(GameObject& object);

}  // namespace tp::ui
