// Clips as people record them, decoded by FFmpeg and drawn by SDL's software renderer into the
// 1280x720 canvas: colours in each matrix and range, turned phone clips, anamorphic pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/desktop/VideoLayer.h"
#include "platform/frontend/PictureFit.h"
#include "platform/video/FfmpegBackend.h"
#include "tests/video/ffmpeg/TestClips.h"

namespace tp::desktop {
namespace {

using Rgb = std::array<int, 3>;

// The canvas as the off-screen renderer draws it, with the clip's picture at a given time.
class Canvas {
public:
    Canvas() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (renderer_ != nullptr) layer_ = std::make_unique<VideoLayer>(renderer_, surface_);
    }
    ~Canvas() {
        layer_.reset();
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    bool ready() const { return layer_ != nullptr; }

    // Opens a clip for Draw; false when it cannot be opened.
    bool Open(const std::string& path) {
        std::string error;
        source_ = backend_.Open(path, 0, error);
        EXPECT_NE(source_, nullptr) << error;
        return source_ != nullptr;
    }
    // Draws the picture due at `time` over black; false when there is none.
    bool Draw(double time = 0) {
        const video::Picture* picture = source_->PictureAt(time);
        if (picture == nullptr || !layer_->Show(source_.get(), *picture)) return false;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        const frontend::PixelRect r =
            frontend::FitPicture({0, 0, kWidth, kHeight}, layer_->width(), layer_->height());
        layer_->Draw({r.x, r.y, r.w, r.h});
        SDL_RenderFlush(renderer_);
        return true;
    }

    Rgb At(int x, int y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
        std::uint32_t p = 0;
        std::memcpy(&p, row + 4 * x, 4);
        return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                static_cast<int>(p & 255)};
    }
    // The largest difference from `colour` of any channel of any pixel in the box.
    int WorstIn(int x0, int y0, int w, int h, const Rgb& colour) const {
        int worst = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const Rgb p = At(x, y);
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - colour[c]));
            }
        return worst;
    }
    video::DisplayShape shape() const { return source_->displayShape(); }

    static constexpr int kWidth = 1280, kHeight = 720;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<VideoLayer> layer_;
    video::FfmpegBackend backend_{video::FfmpegBackend::Timing::Exact};
    std::unique_ptr<video::ClipSource> source_;
};

std::string Hex(const Rgb& c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", c[0], c[1], c[2]);
    return text;
}

// A clip of the lavfi filter graph, coded losslessly with the given options.
std::string Lossless(const std::string& name, const std::string& graph,
                     const std::string& options) {
    return video::test::MadeClipPath(
        name, "-f lavfi -i \"" + graph + "\" -c:v libx264 -qp 0 -preset ultrafast " + options);
}

// Losslessly coded frames of flat colours, 0.04 s each; `convert` turns RGB into the stored YUV
// and `tags` are what the file says about it.
std::string FlatColours(const std::string& name, const std::string& size,
                        const std::vector<Rgb>& colours, const std::string& convert,
                        const std::string& tags, const std::string& pixelFormat = "yuv420p") {
    std::string graph;
    for (std::size_t i = 0; i < colours.size(); ++i)
        graph += "color=c=" + Hex(colours[i]) + ":s=" + size + ":r=25:d=0.04[c" +
                 std::to_string(i) + "];";
    for (std::size_t i = 0; i < colours.size(); ++i) graph += "[c" + std::to_string(i) + "]";
    graph += "concat=n=" + std::to_string(colours.size()) + ":v=1,setpts=N/25/TB,format=rgb24," +
             convert + ",format=" + pixelFormat;
    return Lossless(name, graph, "-r 25 " + tags);
}

struct ColourCase {
    const char* name;
    const char* size;
    const char* convert;  // how the colours were turned into YUV
    const char* tags;     // what the file says
    const char* pixelFormat;
};

void PrintTo(const ColourCase& c, std::ostream* out) {
    *out << c.name;
}

class ClipColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ClipColours, EveryPixelIsWithinThreeLevelsOfTheColourCoded) {
    if (!video::test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found";
    const ColourCase& c = GetParam();
    // Saturated colours show a wrong matrix; near-black and near-white a wrong range.
    const std::vector<Rgb> colours = {{192, 64, 32}, {32, 160, 224}, {250, 248, 245}, {6, 8, 4}};
    const std::string path = FlatColours(std::string(c.name) + ".mp4", c.size, colours, c.convert,
                                         c.tags, c.pixelFormat);
    ASSERT_FALSE(path.empty());
    Canvas canvas;
    ASSERT_TRUE(canvas.ready()) << SDL_GetError();
    ASSERT_TRUE(canvas.Open(path));
    // SD pictures are 4:3 and pillarboxed; the scaled edge pixels blend with the bars.
    const video::DisplayShape shape = canvas.shape();
    const frontend::PixelRect r =
        frontend::FitPicture({0, 0, Canvas::kWidth, Canvas::kHeight}, shape.width, shape.height);
    const int x = r.x + 1, w = r.w - 2;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        ASSERT_TRUE(canvas.Draw(0.04 * static_cast<double>(i) + 0.001));
        EXPECT_LE(canvas.WorstIn(x, 0, w, Canvas::kHeight, colours[i]), 3)
            << c.name << ": colour " << Hex(colours[i]) << " shows as "
            << Hex(canvas.At(Canvas::kWidth / 2, Canvas::kHeight / 2));
    }
}

constexpr const char* k601Limited = "scale=out_color_matrix=bt601:out_range=tv";
constexpr const char* k601Full = "scale=out_color_matrix=bt601:out_range=pc";
constexpr const char* k709Limited = "scale=out_color_matrix=bt709:out_range=tv";
constexpr const char* k709Full = "scale=out_color_matrix=bt709:out_range=pc";
constexpr const char* k2020Limited = "scale=out_color_matrix=bt2020:out_range=tv";
constexpr const char* kTag601 = "-colorspace bt470bg";
constexpr const char* kTag709 = "-colorspace bt709";

INSTANTIATE_TEST_SUITE_P(
    , ClipColours,
    ::testing::Values(
        ColourCase{"Bt601LimitedSd", "320x240", k601Limited,
                   "-colorspace smpte170m -color_range tv", "yuv420p"},
        ColourCase{"Bt601FullSd", "320x240", k601Full, "-colorspace bt470bg -color_range pc",
                   "yuv420p"},
        ColourCase{"Bt709LimitedHd", "1280x720", k709Limited, "-colorspace bt709 -color_range tv",
                   "yuv420p"},
        ColourCase{"Bt709FullHd", "1280x720", k709Full, "-colorspace bt709 -color_range pc",
                   "yuv420p"},
        // A tag wins over the size rule.
        ColourCase{"Bt601LimitedHd", "1280x720", k601Limited, kTag601, "yuv420p"},
        ColourCase{"Bt601FullHd", "1280x720", k601Full, "-colorspace bt470bg -color_range pc",
                   "yuv420p"},
        ColourCase{"Bt709LimitedSd", "320x240", k709Limited, kTag709, "yuv420p"},
        // Scaled down into the canvas.
        ColourCase{"Bt709LimitedFullHd", "1920x1080", k709Limited, kTag709, "yuv420p"},
        ColourCase{"Bt709FullSd", "320x240", k709Full, "-colorspace bt709 -color_range pc",
                   "yuv420p"},
        // Untagged: BT.709 for HD, BT.601 for SD, limited range unless the range is tagged.
        ColourCase{"UntaggedSd", "320x240", k601Limited, "", "yuv420p"},
        ColourCase{"UntaggedSdPal", "720x576", k601Limited, "", "yuv420p"},
        ColourCase{"UntaggedHd", "1280x720", k709Limited, "", "yuv420p"},
        ColourCase{"UntaggedFullRangeHd", "1280x720", k709Full, "-color_range pc", "yuv420p"},
        ColourCase{"UntaggedFullRangeSd", "320x240", k601Full, "-color_range pc", "yuv420p"},
        // Other layouts and matrices go through a conversion.
        ColourCase{"Bt709Limited10Bit", "1280x720", k709Limited, kTag709, "yuv420p10le"},
        ColourCase{"Bt709Full444", "320x240", k709Full, "-colorspace bt709 -color_range pc",
                   "yuv444p"},
        ColourCase{"Bt601Limited422", "320x240", k601Limited, kTag601, "yuv422p"},
        ColourCase{"Bt2020Limited10Bit", "1280x720", k2020Limited,
                   "-colorspace bt2020nc -color_range tv", "yuv420p10le"}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tp::desktop

namespace tp::desktop {
namespace {

const Rgb kRed{255, 0, 0}, kGreen{0, 128, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};
// The drawing filters store their colours in BT.601.
const std::string kShapeTags = "-colorspace bt470bg -color_range tv";

// An upright picture of w x h: red above, blue below, a green block in the top left corner.
// `turn` is a filter that stores it turned, as a camera held another way does.
std::string UprightPicture(const std::string& name, int w, int h, const std::string& turn) {
    const std::string graph =
        "color=c=blue:s=" + std::to_string(w) + "x" + std::to_string(h) +
        ":r=25:d=0.2,drawbox=x=0:y=0:w=" + std::to_string(w) + ":h=" + std::to_string(h / 2) +
        ":color=red:t=fill,drawbox=x=0:y=0:w=" + std::to_string(w / 2) +
        ":h=" + std::to_string(h / 4) + ":color=green:t=fill" + (turn.empty() ? "" : "," + turn);
    return Lossless(name, graph, "-pix_fmt yuv444p " + kShapeTags);
}

// The box of the canvas where the picture of w x h (display size) is drawn.
struct Placed {
    int x, y, w, h;
};
Placed PlacedAt(const video::DisplayShape& s) {
    const frontend::PixelRect r =
        frontend::FitPicture({0, 0, Canvas::kWidth, Canvas::kHeight}, s.width, s.height);
    return {r.x, r.y, r.w, r.h};
}

// The upright picture is in p: green top left, red top right, blue below; margins of a few
// source pixels keep the blended edges of the scaled picture out.
void ExpectUpright(const Canvas& canvas, Placed p) {
    const int m = 12;
    EXPECT_LE(canvas.WorstIn(p.x + m, p.y + m, p.w / 2 - 2 * m, p.h / 4 - 2 * m, kGreen), 3);
    EXPECT_LE(canvas.WorstIn(p.x + p.w / 2 + m, p.y + m, p.w / 2 - 2 * m, p.h / 2 - 2 * m, kRed),
              3);
    EXPECT_LE(canvas.WorstIn(p.x + m, p.y + p.h / 2 + m, p.w - 2 * m, p.h / 2 - 2 * m, kBlue), 3);
}

class ClipShapes : public ::testing::Test {
protected:
    void SetUp() override {
        if (!video::test::HaveFfmpegTool()) GTEST_SKIP() << "ffmpeg tool not found";
        ASSERT_TRUE(canvas.ready()) << SDL_GetError();
    }
    Canvas canvas;
};

TEST_F(ClipShapes, APhoneClipRecordedUprightShowsUprightAndPillarboxed) {
    // The camera stores 320x180 turned a quarter to the left and asks for a quarter turn right.
    std::string path = UprightPicture("phone.mp4", 180, 320, "transpose=cclock");
    ASSERT_FALSE(path.empty());
    const std::int32_t clockwise[9] = {0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000};
    ASSERT_TRUE(video::test::SetTrackMatrix(path, clockwise));

    ASSERT_TRUE(canvas.Open(path));
    ASSERT_TRUE(canvas.Draw());
    const video::DisplayShape shape = canvas.shape();
    EXPECT_EQ(shape.width, 180);
    EXPECT_EQ(shape.height, 320);
    EXPECT_EQ(shape.quarterTurns, 1);
    const Placed p = PlacedAt(shape);
    EXPECT_EQ(p.w, 405);
    EXPECT_EQ(p.h, 720);
    ExpectUpright(canvas, p);
    EXPECT_LE(canvas.WorstIn(0, 0, p.x - 1, Canvas::kHeight, kBlack), 0) << "bar on the left";
    EXPECT_LE(
        canvas.WorstIn(p.x + p.w + 1, 0, Canvas::kWidth - p.x - p.w - 1, Canvas::kHeight, kBlack),
        0)
        << "bar on the right";
}

TEST_F(ClipShapes, AClipRecordedUpsideDownShowsTheRightWayUp) {
    std::string path = UprightPicture("upside-down.mp4", 320, 180, "hflip,vflip");
    ASSERT_FALSE(path.empty());
    const std::int32_t halfTurn[9] = {-0x10000, 0, 0, 0, -0x10000, 0, 0, 0, 0x40000000};
    ASSERT_TRUE(video::test::SetTrackMatrix(path, halfTurn));

    ASSERT_TRUE(canvas.Open(path));
    ASSERT_TRUE(canvas.Draw());
    EXPECT_EQ(canvas.shape().quarterTurns, 2);
    const Placed p = PlacedAt(canvas.shape());
    EXPECT_EQ(p.w, Canvas::kWidth);
    EXPECT_EQ(p.h, Canvas::kHeight);
    ExpectUpright(canvas, p);
}

TEST_F(ClipShapes, AMirroredClipShowsItsMirrorImage) {
    // A front camera's clip asks, in the video itself, to be shown mirrored.
    std::string path = Lossless(
        "mirrored.mp4",
        "color=c=blue:s=320x180:r=25:d=0.2,drawbox=x=0:y=0:w=160:h=90:color=red:t=fill,hflip",
        "-pix_fmt yuv444p -bsf:v h264_metadata=display_orientation=insert:flip=horizontal " +
            kShapeTags);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(canvas.Open(path));
    ASSERT_TRUE(canvas.Draw());
    EXPECT_TRUE(canvas.shape().mirrored);
    // Three source pixels each side of the edge blend: the chroma's half width and the filter.
    EXPECT_LE(canvas.WorstIn(8, 8, 620, 340, kRed), 3);
    EXPECT_LE(canvas.WorstIn(652, 8, 620, 340, kBlue), 3);
}

TEST_F(ClipShapes, AnAnamorphicClipShowsAtItsDisplayWidth) {
    // 640x720 stored, each pixel twice as wide as high: 1280x720 on screen, filling the canvas.
    std::string path =
        Lossless("anamorphic.mp4",
                 "color=c=blue:s=1280x720:r=25:d=0.2,drawbox=x=0:y=0:w=320:h=720:color=red:t=fill,"
                 "scale=640:720,setsar=2",
                 "-pix_fmt yuv444p " + kShapeTags);
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(canvas.Open(path));
    ASSERT_TRUE(canvas.Draw());
    EXPECT_EQ(canvas.shape().width, 1280);
    EXPECT_EQ(canvas.shape().height, 720);
    EXPECT_LE(canvas.WorstIn(0, 0, 314, Canvas::kHeight, kRed), 3);
    EXPECT_LE(canvas.WorstIn(326, 0, Canvas::kWidth - 326, Canvas::kHeight, kBlue), 3);
}

}  // namespace
}  // namespace tp::desktop
