/*
 * Finds the label that belongs to an object and reports labels whose text would be cut when drawn.
 */
#include "platform/ui/Text.h"

#include "platform/ui/DrawLimits.h"

namespace tp::ui {

Text* FindText(GameObject& object) {
    if (!object.activeInHierarchy()) return nullptr;
    if (auto* t = object.GetComponent<Text>()) return t;
    for (const auto& child : object.children()) {
        // Depth first: a Text deep under the first child wins over one directly on the second.
        if (Text* t = FindText(*child)) return t;
    }
    return nullptr;
}

void Text::Lint(std::vector<std::string>& problems) const {
    // A shorter drawn text means something was cut; without an object there is no path to report.
    if (gameObject() == nullptr || DrawnText(text).size() == text.size()) return;
    problems.push_back(gameObject()->Path() + ": the text is longer than is drawn (at most " +
                       std::to_string(kMaxDrawnTextBytes) + " bytes and " +
                       std::to_string(kMaxDrawnTextLines) + " lines)");
}

}  // namespace tp::ui
