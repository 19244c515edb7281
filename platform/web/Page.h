#pragma once
// The page around the game: its lines (console and the test hook), its animation frames, and
// whether it is shown.

#include <functional>
#include <string>
#include <string_view>

#include "platform/frontend/TextMeasure.h"

namespace tp::web {

// One line of the log or the trace, to the browser console and to window.tapeplay.lines.
void SendLine(std::string_view line);
// Tells the page that a play script is over; failure is empty when it ran to its end.
void ReportScriptEnd(std::string_view failure);

// Calls frame on every animation frame of the page, from now on. The page owns the program's
// life, so the call returns at once and the state frame uses must outlive main.
void RunOnAnimationFrames(std::function<void(double seconds)> frame);

// The page's life: a page the player leaves (hidden by a tab or app switch or the screen off,
// put in the back-forward cache, frozen) calls back with true, one shown again with false. The
// page has already paused the clip and its sound by then.
void OnPageHidden(std::function<void(bool hidden)> callback);

// The game's surface: its size in CSS pixels and in device pixels. Asking sizes the drawing
// canvas's pixels to match, so it stays sharp at any device pixel ratio.
struct Viewport {
    int cssWidth = 0, cssHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
};
Viewport FitViewport();

// Draws a frame's draw list (its JSON form) on the canvas over the clips.
void DrawOnPage(const std::string& drawListJson);

// The page's text input element, laid over a text field while it edits so the phone's own
// keyboard, input methods, dictation and paste work; x, y, w and h place the field in CSS
// pixels.
struct FieldOnPage {
    bool editing = false;
    float x = 0, y = 0, w = 0, h = 0;
    int fontCss = 16;
    std::string text;
};
void PlaceTextInput(const FieldOnPage& field);

// Text measured in the page's web font, the one its canvas draws with.
class PageTextMeasure : public frontend::TextMeasure {
public:
    int Width(const std::string& text, int pixelSize) override;
    int LineHeight(int pixelSize) override;
};

// The engine's frames on the page, one for each animation frame, in scope while the engine runs:
// what waits for a frame runs as one begins (a clip started by an input handler between frames
// starts there), and each frame's main-thread time goes to the page's metrics.
class PageFrame {
public:
    PageFrame();
    ~PageFrame();
    PageFrame(const PageFrame&) = delete;
    PageFrame& operator=(const PageFrame&) = delete;

private:
    double started_;
};

// Leaves the game: the page starts again from its splash.
void RestartPage();

// True where the page's main pointer is a finger (a phone or a tablet): the game starts in its
// touch layout and holds while the phone is upright.
bool PageHasTouchScreen();
// The page's own pause button, shown while the game plays (no pause screen, ad or hold).
void ShowPauseButton(bool shown);

}  // namespace tp::web
