/*
 * Carries the game's output and requests to the page's script through the tp_page functions, and
 * turns the page's animation frames and life events into C++ calls. Each of the two callbacks sits
 * in a function-local static slot, which its registering function fills before it asks the page
 * for events. The handlers test the slot before calling, so an event with nothing registered does
 * nothing.
 */
#include "platform/web/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

extern "C" {
void tp_page_line(const char* text, int length);
void tp_page_script_end(const char* failure);
void tp_page_viewport(int* sizes);
void tp_page_draw(const char* json, int length);
void tp_page_text_input(int editing, float x, float y, float w, float h, int fontCss,
                        const char* text);
int tp_page_text_width(const char* text, int length, int pixelSize);
int tp_page_line_height(int pixelSize);
void tp_page_restart();
int tp_page_touch_screen();
void tp_page_pause_button(int shown);
void tp_page_frame_begin();
void tp_page_frame_time(double milliseconds);
void tp_page_watch_life();
}

namespace tp::web {
namespace {

std::function<void(double)>& FrameCallback() {
    static std::function<void(double)> frame;
    return frame;
}

std::function<void(bool)>& HiddenCallback() {
    static std::function<void(bool)> callback;
    return callback;
}

EM_BOOL AnimationFrame(double millis, void*) {
    // The browser's time is in milliseconds and the callback takes seconds, so 1500 arrives as
    // 1.5. Returning EM_TRUE keeps the loop going for the next frame.
    if (FrameCallback()) FrameCallback()(millis / 1000.0);
    return EM_TRUE;
}

}  // namespace

void SendLine(std::string_view line) {
    tp_page_line(line.data(), static_cast<int>(line.size()));
}

void ReportScriptEnd(std::string_view failure) {
    // The page takes this text without a length and a string_view need not end in a null, hence
    // the copy, which lives until the call returns.
    tp_page_script_end(std::string(failure).c_str());
}

void RunOnAnimationFrames(std::function<void(double seconds)> frame) {
    // Call this once: a second call would replace the callback and start another loop beside the
    // first, running it twice a frame.
    FrameCallback() = std::move(frame);
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

void OnPageHidden(std::function<void(bool hidden)> callback) {
    HiddenCallback() = std::move(callback);
    tp_page_watch_life();
}

Viewport FitViewport() {
    int sizes[4] = {0, 0, 0, 0};
    tp_page_viewport(sizes);
    // The array's order is the struct's: CSS width and height, then pixel width and height.
    return Viewport{sizes[0], sizes[1], sizes[2], sizes[3]};
}

void DrawOnPage(const std::string& drawListJson) {
    tp_page_draw(drawListJson.data(), static_cast<int>(drawListJson.size()));
}

void PlaceTextInput(const FieldOnPage& f) {
    tp_page_text_input(f.editing ? 1 : 0, f.x, f.y, f.w, f.h, f.fontCss, f.text.c_str());
}

int PageTextMeasure::Width(const std::string& text, int pixelSize) {
    if (text.empty()) return 0;
    return tp_page_text_width(text.data(), static_cast<int>(text.size()), pixelSize);
}

int PageTextMeasure::LineHeight(int pixelSize) {
    return tp_page_line_height(pixelSize);
}

void RestartPage() {
    tp_page_restart();
}

bool PageHasTouchScreen() {
    return tp_page_touch_screen() != 0;
}

void ShowPauseButton(bool shown) {
    tp_page_pause_button(shown ? 1 : 0);
}

// The clock is read before the page begins the frame, so work the page runs there counts in the
// frame's time.
PageFrame::PageFrame() : started_(emscripten_get_now()) {
    tp_page_frame_begin();
}

PageFrame::~PageFrame() {
    tp_page_frame_time(emscripten_get_now() - started_);
}

}  // namespace tp::web

// The page's life events, once the page has paused its clips.
extern "C" EMSCRIPTEN_KEEPALIVE void tp_web_page_hidden(int hidden) {
    if (tp::web::HiddenCallback()) tp::web::HiddenCallback()(hidden != 0);
}
