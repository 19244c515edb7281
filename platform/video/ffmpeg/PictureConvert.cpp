/*
 * Brings a decoded frame into one of two layouts for the renderer, YUV 4:2:0 or 32-bit RGB.
 * Convert reads the frame's colour tags through ColourOf and gathers the whole conversion in a
 * Setup. It then either shares the source's buffers or has Prepare ready a scaler for that Setup
 * and runs it into a new buffer. The scaler outlives the call, so a run of frames with equal
 * setups builds it once. Nothing here locks, so calls on one converter must not overlap.
 */
#include "platform/video/ffmpeg/PictureConvert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <cstring>
#include <type_traits>

namespace tp::video {
namespace {

// Decoders copy numbers from the file into these enum fields unchecked, and reading a field
// as its enum type is undefined for a number that is none of its values: it is read as a number.
template <class E>
int NumberIn(const E& field) {
    std::underlying_type_t<E> number;
    std::memcpy(&number, &field, sizeof number);
    return static_cast<int>(number);
}

// Standard-definition pictures are at most 576 lines high and narrower than 1280.
bool HighDefinition(const AVFrame& frame) {
    // Width alone is enough, for wide pictures with few lines: 1280x536 counts, 720x576 does not.
    return frame.width >= 1280 || frame.height > 576;
}

bool YuvjFormat(int format) {
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P ||
           format == AV_PIX_FMT_YUVJ444P || format == AV_PIX_FMT_YUVJ440P ||
           format == AV_PIX_FMT_YUVJ411P;
}

// The same layout without the JPEG range built in: the range is given to swscale on its own.
int WithoutJpegRange(int format) {
    switch (format) {
        case AV_PIX_FMT_YUVJ420P:
            return AV_PIX_FMT_YUV420P;
        case AV_PIX_FMT_YUVJ422P:
            return AV_PIX_FMT_YUV422P;
        case AV_PIX_FMT_YUVJ444P:
            return AV_PIX_FMT_YUV444P;
        case AV_PIX_FMT_YUVJ440P:
            return AV_PIX_FMT_YUV440P;
        case AV_PIX_FMT_YUVJ411P:
            return AV_PIX_FMT_YUV411P;
        default:
            return format;
    }
}

// Palette formats count too, as their entries are RGB colours. A format FFmpeg has no descriptor
// for counts as not RGB.
bool RgbFormat(int format) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(format));
    return desc != nullptr && (desc->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL)) != 0;
}

bool SdlMatrix(AVColorSpace m) {
    return m == AVCOL_SPC_BT470BG || m == AVCOL_SPC_BT709;
}

}  // namespace

FrameColour ColourOf(const AVFrame& frame) {
    FrameColour colour;
    // Either sign is enough: a YUVJ format is full range whatever the tag says.
    colour.full = NumberIn(frame.color_range) == AVCOL_RANGE_JPEG || YuvjFormat(frame.format);
    const int space = NumberIn(frame.colorspace);
    switch (space) {
        case AVCOL_SPC_BT709:
            colour.matrix = AVCOL_SPC_BT709;
            break;
        // Both tags mean the BT.601 coefficients. One value for them lets SdlMatrix and the Setup
        // comparison treat them alike.
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
            colour.matrix = AVCOL_SPC_BT470BG;
            break;
        // Kept as they are: SdlMatrix turns them down, which sends the frame to RGB in Convert.
        case AVCOL_SPC_FCC:
        case AVCOL_SPC_SMPTE240M:
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            colour.matrix = static_cast<AVColorSpace>(space);
            break;
        // Unspecified and unlisted numbers go by size: 1920x1080 gets BT.709, 640x480 gets BT.601.
        default:
            colour.matrix = HighDefinition(frame) ? AVCOL_SPC_BT709 : AVCOL_SPC_BT470BG;
            break;
    }
    return colour;
}

int PictureConverter::Convert(const AVFrame& src, AVFrame& dst, PictureFormat& format) {
    const FrameColour colour = ColourOf(src);
    Setup setup;
    setup.width = src.width;
    setup.height = src.height;
    setup.from = src.format;
    setup.matrix = colour.matrix;
    setup.fullIn = colour.full;
    const int siting = NumberIn(src.chroma_location);
    setup.siting = siting > AVCHROMA_LOC_UNSPECIFIED && siting < AVCHROMA_LOC_NB
                       ? static_cast<AVChromaLocation>(siting)
                       : AVCHROMA_LOC_UNSPECIFIED;
    if (!RgbFormat(src.format) && SdlMatrix(colour.matrix)) {
        format.layout = PixelLayout::Yuv420;
        format.matrix = colour.matrix == AVCOL_SPC_BT709 ? ColorMatrix::Bt709 : ColorMatrix::Bt601;
        // The renderer has no full-range BT.709.
        setup.fullOut = colour.full && format.matrix == ColorMatrix::Bt601;
        format.range = setup.fullOut ? ColorRange::Full : ColorRange::Limited;
        setup.to = AV_PIX_FMT_YUV420P;
        const bool asIs = src.format == AV_PIX_FMT_YUV420P || src.format == AV_PIX_FMT_YUVJ420P;
        // Nothing has to change, so dst takes a reference to src's buffers and no pixel is copied.
        // Full-range BT.709 in 4:2:0 does not pass here: fullIn is true and fullOut false, so it
        // is scaled to limited range.
        if (asIs && setup.fullIn == setup.fullOut) return av_frame_ref(&dst, &src);
    } else {
        format.layout = PixelLayout::Xrgb;
        format.matrix = ColorMatrix::Bt601;
        format.range = ColorRange::Full;
        setup.fullOut = true;
        setup.to = AV_PIX_FMT_0RGB32;
    }

    int result = Prepare(setup);
    if (result < 0) return result;
    // av_frame_get_buffer works out the planes from these three fields, so they are set before it.
    dst.format = setup.to;
    dst.width = src.width;
    dst.height = src.height;
    result = av_frame_get_buffer(&dst, 0);
    if (result < 0) return result;
    result =
        sws_scale(scaler_.get(), src.data, src.linesize, 0, src.height, dst.data, dst.linesize);
    if (result < 0) return result;
    // Timestamps and the like come along, but so do the source's colour tags. After a conversion
    // `format`, not dst's own tags, says what the pixels mean.
    return av_frame_copy_props(&dst, &src);
}

int PictureConverter::Prepare(const Setup& setup) {
    if (scaler_ && setup == setup_) return 0;
    // The old scaler goes first and the new one is stored only when complete, so after a failure
    // the next call builds again and never runs a scaler made for another setup.
    scaler_.reset();
    SwsPtr scaler(sws_alloc_context());
    if (!scaler) return AVERROR(ENOMEM);
    SwsContext* s = scaler.get();
    const bool toRgb = setup.to == AV_PIX_FMT_0RGB32;
    // Full chroma interpolation keeps edges between colours clean in RGB.
    const int flags = SWS_BILINEAR | SWS_ACCURATE_RND | (toRgb ? SWS_FULL_CHR_H_INT : 0);
    av_opt_set_int(s, "srcw", setup.width, 0);
    av_opt_set_int(s, "srch", setup.height, 0);
    av_opt_set_int(s, "src_format", WithoutJpegRange(setup.from), 0);
    av_opt_set_int(s, "dstw", setup.width, 0);
    av_opt_set_int(s, "dsth", setup.height, 0);
    av_opt_set_int(s, "dst_format", setup.to, 0);
    av_opt_set_int(s, "src_range", setup.fullIn ? 1 : 0, 0);
    av_opt_set_int(s, "dst_range", setup.fullOut ? 1 : 0, 0);
    av_opt_set_int(s, "sws_flags", flags, 0);
    // Where the chroma samples sit, when the clip says; the renderer takes them as centred.
    int x = 0, y = 0;
    if (setup.siting != AVCHROMA_LOC_UNSPECIFIED &&
        avcodec_enum_to_chroma_pos(&x, &y, setup.siting) == 0) {
        // Positions are in 1/256 of the distance between luma samples. Left-sited chroma gives x =
        // 0, y = 128, and 128, 128 is the centre, so such a clip's chroma is resampled half a luma
        // sample across.
        av_opt_set_int(s, "src_h_chr_pos", x, 0);
        av_opt_set_int(s, "src_v_chr_pos", y, 0);
        if (!toRgb) {
            av_opt_set_int(s, "dst_h_chr_pos", 128, 0);
            av_opt_set_int(s, "dst_v_chr_pos", 128, 0);
        }
    }
    int result = sws_init_context(s, nullptr, nullptr);
    if (result < 0) return result;
    // Only YUV going to RGB needs coefficients: YUV output keeps its matrix, and an RGB source has
    // none.
    if (toRgb && !RgbFormat(setup.from)) {
        // Constant-luminance BT.2020 is rare; its non-constant matrix comes close.
        const int* table = sws_getCoefficients(
            setup.matrix == AVCOL_SPC_BT2020_CL ? AVCOL_SPC_BT2020_NCL : setup.matrix);
        // Brightness 0 with contrast and saturation at 1.0 (1 << 16 in 16.16 fixed point) leaves
        // the colours unadjusted.
        result = sws_setColorspaceDetails(s, table, setup.fullIn, table, 1, 0, 1 << 16, 1 << 16);
        if (result < 0) return result;
    }
    scaler_ = std::move(scaler);
    setup_ = setup;
    return 0;
}

}  // namespace tp::video
