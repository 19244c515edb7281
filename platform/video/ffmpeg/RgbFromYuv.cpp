#include "platform/video/ffmpeg/RgbFromYuv.h"

#include "platform/video/ffmpeg/AvHandles.h"

namespace tp::video {

// YUV to RGB at one size.
struct RgbFromYuv::Converter {
    SwsPtr context;
    int width = 0, height = 0;
    ColorMatrix matrix = ColorMatrix::Bt601;
    ColorRange range = ColorRange::Limited;

    bool Fits(const YuvPlanes& in) const {
        return context && width == in.width && height == in.height && matrix == in.matrix &&
               range == in.range;
    }
    bool Reset(const YuvPlanes& in);
};

// YUV planes to YUV planes of another size, kept for the converter.
struct RgbFromYuv::Resizer {
    SwsPtr context;
    FramePtr planes;
    int fromWidth = 0, fromHeight = 0;

    bool Fits(const YuvPlanes& in, int width, int height) const {
        return context && fromWidth == in.width && fromHeight == in.height &&
               planes->width == width && planes->height == height;
    }
    bool Reset(const YuvPlanes& in, int width, int height);
};

bool RgbFromYuv::Converter::Reset(const YuvPlanes& in) {
    // Same size in and out with plain bilinear flags takes swscale's unscaled YUV to RGB path,
    // which is as fast as a copy; the accurate-rounding flags would take the general filter at
    // four times the cost.
    context.reset(sws_getContext(in.width, in.height, AV_PIX_FMT_YUV420P, in.width, in.height,
                                 AV_PIX_FMT_0RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!context) return false;
    const int* table =
        sws_getCoefficients(in.matrix == ColorMatrix::Bt709 ? SWS_CS_ITU709 : SWS_CS_ITU601);
    const int full = in.range == ColorRange::Full ? 1 : 0;
    if (sws_setColorspaceDetails(context.get(), table, full, table, 1, 0, 1 << 16, 1 << 16) < 0) {
        context.reset();
        return false;
    }
    width = in.width;
    height = in.height;
    matrix = in.matrix;
    range = in.range;
    return true;
}

bool RgbFromYuv::Resizer::Reset(const YuvPlanes& in, int width, int height) {
    context.reset();
    planes.reset(av_frame_alloc());
    if (!planes) return false;
    planes->format = AV_PIX_FMT_YUV420P;
    planes->width = width;
    planes->height = height;
    if (av_frame_get_buffer(planes.get(), 0) < 0) {
        planes.reset();
        return false;
    }
    // Scaling as planes keeps the colours as they are (no range or matrix between them), and
    // swscale's plane scalers cost about three quarters of its scaling YUV to RGB at once.
    context.reset(sws_getContext(in.width, in.height, AV_PIX_FMT_YUV420P, width, height,
                                 AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    fromWidth = in.width;
    fromHeight = in.height;
    return context != nullptr;
}

RgbFromYuv::RgbFromYuv()
    : converter_(std::make_unique<Converter>()), resizer_(std::make_unique<Resizer>()) {}
RgbFromYuv::~RgbFromYuv() = default;

bool RgbFromYuv::Convert(const YuvPlanes& in, std::uint8_t* out, int outPitch) {
    if (in.width <= 0 || in.height <= 0 || out == nullptr) return false;
    if (!converter_->Fits(in) && !converter_->Reset(in)) return false;
    std::uint8_t* dst[4] = {out, nullptr, nullptr, nullptr};
    int dstPitch[4] = {outPitch, 0, 0, 0};
    return sws_scale(converter_->context.get(), in.data, in.pitches, 0, in.height, dst, dstPitch) ==
           in.height;
}

bool RgbFromYuv::Convert(const YuvPlanes& in, int outWidth, int outHeight, std::uint8_t* out,
                         int outPitch) {
    if (outWidth == in.width && outHeight == in.height) return Convert(in, out, outPitch);
    if (in.width <= 0 || in.height <= 0 || outWidth <= 0 || outHeight <= 0 || out == nullptr)
        return false;
    Resizer& r = *resizer_;
    if (!r.Fits(in, outWidth, outHeight) && !r.Reset(in, outWidth, outHeight)) return false;
    if (sws_scale(r.context.get(), in.data, in.pitches, 0, in.height, r.planes->data,
                  r.planes->linesize) != outHeight)
        return false;
    YuvPlanes scaled = in;
    scaled.width = outWidth;
    scaled.height = outHeight;
    for (int i = 0; i < 3; ++i) {
        scaled.data[i] = r.planes->data[i];
        scaled.pitches[i] = r.planes->linesize[i];
    }
    return Convert(scaled, out, outPitch);
}

}  // namespace tp::video
