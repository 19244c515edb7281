/*
 * Builds the pause buttons for the current settings and keeps the menu that holds them. The labels
 * are fixed when the items are built, so Lay has to run again after a setting, the touch mode or
 * the target size changes, and before Open, which focuses an item already in the menu.
 */
#include "platform/frontend/PauseScreen.h"

#include "platform/ui/Canvas.h"

namespace tp::frontend {

std::vector<OverlayMenu::Item> PauseItems(bool mainMenu, bool subtitles) {
    std::vector<OverlayMenu::Item> items;
    items.push_back({"resume", "Resume", {}, true});
    if (mainMenu) items.push_back({"main-menu", "Main menu", {}});
    items.push_back({"subtitles", subtitles ? "Subtitles: on" : "Subtitles: off", {}});
    items.push_back({"quit", "Quit", {}});
    constexpr float kTop = 262, kStep = 80, kWidth = 340, kHeight = 64;
    // The rows follow the final list, so without Main menu the later ones move up: Quit sits at
    // 422 instead of 502.
    for (size_t i = 0; i < items.size(); ++i)
        items[i].rect = {(ui::kCanvasWidth - kWidth) / 2, kTop + kStep * static_cast<float>(i),
                         kWidth, kHeight};
    return items;
}

std::vector<OverlayMenu::Item> TouchPauseItems(bool mainMenu, bool subtitles, bool muted) {
    constexpr float kLeft = 340, kWidth = 600, kHeight = 96, kGap = 16, kTop = 176;
    // Each switch is 292 wide. The second starts at 340 + 292 + 16 = 648 and ends at 940, level
    // with the full-width buttons.
    constexpr float kHalf = (kWidth - kGap) / 2;
    std::vector<OverlayMenu::Item> items;
    float y = kTop;
    // Hands out the current top and moves on by 112, giving 176, 288, 400 and 512 with Main menu
    // present. Each call uses up a row, so the two switches share one stored result.
    auto row = [&] {
        const float at = y;
        y += kHeight + kGap;
        return at;
    };
    items.push_back({"resume", "Resume", {kLeft, row(), kWidth, kHeight}, true});
    if (mainMenu) items.push_back({"main-menu", "Main menu", {kLeft, row(), kWidth, kHeight}});
    const float switches = row();
    items.push_back({"subtitles",
                     subtitles ? "Subtitles: on" : "Subtitles: off",
                     {kLeft, switches, kHalf, kHeight}});
    items.push_back({"sound",
                     muted ? "Sound: off" : "Sound: on",
                     {kLeft + kHalf + kGap, switches, kHalf, kHeight}});
    items.push_back({"quit", "Quit", {kLeft, row(), kWidth, kHeight}});
    return items;
}

void PauseScreen::Lay(bool mainMenu, bool subtitles, bool muted, bool touch, float minTarget) {
    menu_.SetItems(touch ? TouchPauseItems(mainMenu, subtitles, muted)
                         : PauseItems(mainMenu, subtitles));
    menu_.SetMinTarget(minTarget);
}

void PauseScreen::Open() {
    open_ = true;
    menu_.FocusFirst();
}

void PauseScreen::Close() {
    open_ = false;
    menu_.PointerCancel();
}

}  // namespace tp::frontend
