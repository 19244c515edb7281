#pragma once
// Decoded frames in a form the renderer shows in their true colours. The renderer converts
// 4:2:0 YUV in BT.601 (limited or full range) and BT.709 (limited range) itself, so such frames
// pass as they are, or only change layout (10-bit, 4:2:2, 4:4:4). Full-range BT.709 is brought
// to limited range; other matrices (BT.2020, SMPTE 240M, FCC) and RGB sources become RGB.

extern "C" {
#include <libavutil/frame.h>
}

#include "platform/video/PictureFormat.h"
#include "platform/video/ffmpeg/AvHandles.h"

namespace tp::video {

// What a frame's numbers mean. Untagged frames follow the usual rule: BT.709 from 1280 pixels
// wide or 577 high up, BT.601 below, limited range (full for the YUVJ formats).
struct FrameColour {
    AVColorSpace matrix = AVCOL_SPC_BT470BG;
    bool full = false;
};
FrameColour ColourOf(const AVFrame& frame);

class PictureConverter {
public:
    // Fills dst, a fresh frame, with src as the renderer takes it, and sets format's layout,
    // matrix and range to match. An FFmpeg error code on failure.
    int Convert(const AVFrame& src, AVFrame& dst, PictureFormat& format);

private:
    struct Setup {
        int width = 0, height = 0, from = -1, to = -1;
        AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
        bool fullIn = false, fullOut = false;
        AVChromaLocation siting = AVCHROMA_LOC_UNSPECIFIED;
        bool operator==(const Setup&) const = default;
    };
    int Prepare(const Setup& setup);

    SwsPtr scaler_;
    Setup setup_;
};

}  // namespace tp::video
