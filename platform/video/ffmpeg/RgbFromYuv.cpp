#include "platform/video/ffmpeg/RgbFromYuv.h"

#include "platform/video/ffmpeg/AvHandles.h"

namespace tp::video {

struct RgbFromYuv::Scaler {
    SwsPtr context;
    int width = 0, height = 0;
    ColorMatrix matrix = ColorMatrix::Bt601;
    ColorRange range = ColorRange::Limited;
};

RgbFromYuv::RgbFromYuv() : scaler_(std::make_unique<Scaler>()) {}
RgbFromYuv::~RgbFromYuv() = default;

bool RgbFromYuv::Convert(const YuvPlanes& in, std::uint8_t* out, int outPitch) {
    if (in.width <= 0 || in.height <= 0 || out == nullptr) return false;
    Scaler& s = *scaler_;
    if (!s.context || s.width != in.width || s.height != in.height || s.matrix != in.matrix ||
        s.range != in.range) {
        // Same size in and out with plain bilinear flags takes swscale's unscaled YUV to RGB
        // path, which is as fast as a copy; the accurate-rounding flags would take the general
        // filter at four times the cost.
        s.context.reset(sws_getContext(in.width, in.height, AV_PIX_FMT_YUV420P, in.width, in.height,
                                       AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!s.context) return false;
        const int* table =
            sws_getCoefficients(in.matrix == ColorMatrix::Bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
        const int full = in.range == ColorRange::Full ? 1 : 0;
        if (sws_setColorspaceDetails(s.context.get(), table, full, table, 1, 0, 1 << 16, 1 << 16) <
            0) {
            s.context.reset();
            return false;
        }
        s.width = in.width;
        s.height = in.height;
        s.matrix = in.matrix;
        s.range = in.range;
    }
    std::uint8_t* dst[4] = {out, nullptr, nullptr, nullptr};
    int dstPitch[4] = {outPitch, 0, 0, 0};
    return sws_scale(s.context.get(), in.data, in.pitches, 0, in.height, dst, dstPitch) ==
           in.height;
}

}  // namespace tp::video
