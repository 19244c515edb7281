#pragma once
// The pause screen: its buttons and their layout on the canvas, one for keys and a mouse and
// one for a finger, and whether it is up.

#include <vector>

#include "platform/frontend/OverlayMenu.h"

namespace tp::frontend {

// The pause screen's buttons, on the canvas: Resume, Main menu (where the scene offers a way
// back), the subtitles switch, Quit.
std::vector<OverlayMenu::Item> PauseItems(bool mainMenu, bool subtitles);
// The same for a finger, with the sound switch beside the subtitles one: every button at least
// 96 canvas units tall (44 CSS pixels on a 667 by 375 phone), and the switches between Main
// menu and Quit, so a slip never quits.
std::vector<OverlayMenu::Item> TouchPauseItems(bool mainMenu, bool subtitles, bool muted);

class PauseScreen {
public:
    bool open() const { return open_; }
    OverlayMenu& menu() { return menu_; }
    const OverlayMenu& menu() const { return menu_; }

    // Lays the buttons out for the settings shown and the way the player plays now.
    void Lay(bool mainMenu, bool subtitles, bool muted, bool touch, float minTarget);
    // Up with the focus on Resume; the caller lays it out first.
    void Open();
    // Down, with any press on it let go.
    void Close();

private:
    OverlayMenu menu_;
    bool open_ = false;
};

}  // namespace tp::frontend
