#include "platform/web/Page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

extern "C" {
void tp_page_line(const char* text, int length);
void tp_page_script_end(const char* failure);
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
    if (FrameCallback()) FrameCallback()(millis / 1000.0);
    return EM_TRUE;
}

EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (HiddenCallback()) HiddenCallback()(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

void SendLine(std::string_view line) {
    tp_page_line(line.data(), static_cast<int>(line.size()));
}

void ReportScriptEnd(std::string_view failure) {
    tp_page_script_end(std::string(failure).c_str());
}

void RunOnAnimationFrames(std::function<void(double seconds)> frame) {
    FrameCallback() = std::move(frame);
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
}

void OnPageHidden(std::function<void(bool hidden)> callback) {
    HiddenCallback() = std::move(callback);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, VisibilityChanged);
}

}  // namespace tp::web
