#pragma once
// The words a label shows instead of its Text's while the player plays by touch, for a hint
// that names a key ("Press Enter to answer") where a finger taps.

#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace tp::ui {

class TouchText : public Component {
public:
    std::string text;
    // A text longer than is drawn (DrawLimits.h) is reported.
    void Lint(std::vector<std::string>& problems) const override;
};

}  // namespace tp::ui
