#pragma once
// The page around the game: its lines (console and the test hook), its animation frames, and
// whether it is shown.

#include <functional>
#include <string_view>

namespace tp::web {

// One line of the log or the trace, to the browser console and to window.tapeplay.lines.
void SendLine(std::string_view line);
// Tells the page that a play script is over; failure is empty when it ran to its end.
void ReportScriptEnd(std::string_view failure);

// Calls frame on every animation frame of the page, from now on. The page owns the program's
// life, so the call returns at once and the state frame uses must outlive main.
void RunOnAnimationFrames(std::function<void(double seconds)> frame);

// The page's visibility: a hidden page (tab switch, screen off, app switch) calls back with
// true, a shown one with false.
void OnPageHidden(std::function<void(bool hidden)> callback);

}  // namespace tp::web
