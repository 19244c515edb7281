/*
 * Reports touch wording that is longer than what is drawn, by the same measure as a label's Text.
 */
#include "platform/ui/TouchText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/DrawLimits.h"

namespace tp::ui {

void TouchText::Lint(std::vector<std::string>& problems) const {
    // Equal sizes mean nothing was cut.
    if (gameObject() == nullptr || DrawnText(text).size() == text.size()) return;
    problems.push_back(gameObject()->Path() + ": the touch text is longer than is drawn (at most " +
                       std::to_string(kMaxDrawnTextBytes) + " bytes and " +
                       std::to_string(kMaxDrawnTextLines) + " lines)");
}

}  // namespace tp::ui
