#pragma once
// Where the session reports each frame presented and each input event. The desktop's metrics
// file is one; a shell that keeps no such record gives none, so it carries no file writer.

#include <string_view>

namespace tp::frontend {

class FrameLog {
public:
    virtual ~FrameLog() = default;
    // `shownAt` is when the frame is on screen, in seconds of the shell's steady clock (see
    // FrameTarget::shownAt); negative when the shell cannot tell, which counts as now.
    virtual void Frame(double gameTime, std::string_view clip, int frame, double decodeMs,
                       double drawMs, double shownAt) = 0;
    virtual void Input(std::string_view kind, std::string_view detail, double gameTime) = 0;
};

}  // namespace tp::frontend
