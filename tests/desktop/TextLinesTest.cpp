// The composer's lines drawn one by one come out pixel for pixel as SDL_ttf draws the same text
// wrapped as one block: the shared breaker breaks where SDL_ttf breaks, and places each line
// where SDL_ttf's block would put it.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/desktop/DrawListRenderer.h"
#include "platform/frontend/CanvasView.h"
#include "platform/frontend/Painter.h"
#include "platform/ui/CueLayout.h"

namespace tp::desktop {
namespace {

using frontend::Align;

// Holds the shared text layout to SDL_ttf's own. One test draws each text twice, as a block
// wrapped by SDL_ttf and as lines that go through Painter into a draw list, and compares the two
// surfaces byte for byte. The other draws nothing: it lays out labels and cues at phone sizes and
// compares the resulting lines with a JSON table. Both keep fonts and caches inside the span
// between TTF_Init and TTF_Quit.
constexpr int kW = 1280, kH = 720;

struct Target {
    // Members are initialised in this order, and the renderer needs the surface to exist; the
    // destructor goes the other way round.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // Every target starts from the same mid-tone, so half-transparent ink blends with a known
    // backdrop and equal drawing gives equal bytes.
    Target() { SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 40, 60, 80)); }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    bool operator==(const Target& o) const {
        // Drawing may still be queued in either renderer, so both are presented before the pixels
        // are read.
        SDL_RenderPresent(renderer);
        SDL_RenderPresent(o.renderer);
        // One pitch serves for both sides because all targets are created with the same size and
        // format. The match is exact: a single channel off by one level makes it false.
        return std::memcmp(surface->pixels, o.surface->pixels,
                           static_cast<size_t>(surface->pitch) * kH) == 0;
    }
};

// SDL_ttf's own wrapped block, sat in the box by its alignment and centred vertically.
void DrawWrapped(Target& t, const std::string& text, int px, const frontend::PixelRect& box,
                 int wrap, Align align, SDL_Color ink) {
    TTF_Font* font = TTF_OpenFont(TAPEPLAY_FONT_FILE, px);
    ASSERT_NE(font, nullptr);
    // Hinting alters glyph shapes, so a setting unlike the one used for the drawn lines could
    // break the exact match.
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // This aligns the lines against each other within the block; where the block sits in the box
    // is worked out separately below.
    TTF_SetFontWrappedAlign(font, align == Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap width of 0 makes SDL_ttf break at newlines only. The text is rendered opaque, and the
    // ink's alpha is applied afterwards to the whole texture.
    SDL_Surface* block = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), {ink.r, ink.g, ink.b, 255}, static_cast<Uint32>(wrap));
    ASSERT_NE(block, nullptr);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(t.renderer, block);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, ink.a);
    float x = static_cast<float>(box.x);
    // The offset may be fractional or negative. A block 241 wide in a box 300 wide at x = 100
    // gives 129.5, rounded to 130; one 400 wide in a box 100 wide at x = 500 starts at 350 and
    // overhangs both sides equally.
    if (align == Align::Center) x += static_cast<float>(box.w - block->w) / 2;
    if (align == Align::Right) x += static_cast<float>(box.w - block->w);
    const float y = static_cast<float>(box.y) + static_cast<float>(box.h - block->h) / 2;
    const SDL_Rect dst{static_cast<int>(std::round(x)), static_cast<int>(std::round(y)), block->w,
                       block->h};
    SDL_RenderCopy(t.renderer, texture, nullptr, &dst);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(block);
    TTF_CloseFont(font);
}

void DrawLines(Target& t, const std::string& text, int px, const ui::RectF& canvas, bool wrap,
               Align align, Color ink) {
    // Fresh caches for each call keep one case from leaning on textures left by another, and they
    // end before the target's renderer does.
    TextCache cache(t.renderer, TAPEPLAY_FONT_FILE);
    ShapeCache shapes(t.renderer);
    VideoLayer video(t.renderer);
    ImageCache images(t.renderer);
    DrawTargets to{t.renderer, cache, shapes, video, images, "."};
    frontend::CanvasView view;
    // Fitted to the surface's own size, so that the canvas box covers the same pixels as the box
    // given to DrawWrapped.
    view.Fit(kW, kH, kW, kH);
    frontend::DrawList list;
    list.output = list.canvas = {0, 0, kW, kH};
    frontend::Painter paint(view, cache, list);
    // Label only measures and fills the list; pixels change when RenderDrawList runs, using the
    // same text cache that did the measuring.
    paint.Label(text, canvas, static_cast<float>(px), ink, align, wrap);
    RenderDrawList(list, to);
}

TEST(TextLines, DrawAsSdlTtfWrapsAndPlacesTheSameText) {
    ASSERT_EQ(TTF_Init(), 0);
    struct Case {
        const char* what;
        std::string text;
        int px;
        ui::RectF box;
        bool wrap;
        Align align;
    };
    const Case cases[] = {
        {"a sentence centred in lines",
         "Will you walk with me into the night, or stay here?",
         31,
         {100, 100, 300, 300},
         true,
         Align::Center},
        {"a word wider than the box",
         "Supercalifragilisticexpialidocious words",
         40,
         {100, 100, 200, 400},
         true,
         Align::Left},
        {"explicit newlines and an empty line",
         "One\ntwo\n\nfour lines",
         28,
         {100, 100, 400, 300},
         false,
         Align::Right},
        {"runs of spaces at the breaks",
         "aaa   bbb   ccc ddd eee fff",
         30,
         {100, 100, 150, 400},
         true,
         Align::Right},
        {"multi-byte characters",
         "Caf\xc3\xa9 na\xc3\xafve \xe2\x80\x94 \xc3\xa7"
         "a va? \xc3\x9c"
         "ber alles",
         26,
         {100, 100, 180, 400},
         true,
         Align::Center},
        {"a trailing newline", "Trailing\n", 30, {100, 100, 300, 100}, true, Align::Center},
        {"one line that needs less than the box, left",
         "Short",
         30,
         {100, 100, 300, 100},
         true,
         Align::Left},
        {"a line wider than its box, unwrapped",
         "Ends in 5 seconds from now",
         48,
         {500, 300, 100, 60},
         false,
         Align::Center},
        {"tabs", "tab\tseparated\twords here", 24, {100, 100, 120, 300}, true, Align::Left},
    };
    for (const auto& c : cases) {
        // Opaque white tests placement and glyph shapes; the half-transparent colour, with three
        // different channels, also tests blending and channel order.
        for (const Color ink : {Color{1, 1, 1, 1}, Color{1, 0.8f, 0.25f, 0.5f}}) {
            Target reference, lines;
            // The cases use whole numbers, so these casts lose nothing and both paths get the same
            // box.
            const frontend::PixelRect box{static_cast<int>(c.box.x), static_cast<int>(c.box.y),
                                          static_cast<int>(c.box.w), static_cast<int>(c.box.h)};
            const frontend::Rgba rgba = frontend::ToRgba(ink);
            DrawWrapped(reference, c.text, c.px, box, c.wrap ? box.w : 0, c.align,
                        {rgba.r, rgba.g, rgba.b, rgba.a});
            DrawLines(lines, c.text, c.px, c.box, c.wrap, c.align, ink);
            EXPECT_TRUE(reference == lines) << c.what << " at alpha " << int{rgba.a};
        }
    }
    TTF_Quit();
}

// The lines the page in every browser engine must match (tests/web/text-lines.test.js reads the
// same table): the desktop breaks them so.
TEST(TextLines, PhoneScreensBreakWhereTheTableSays) {
    ASSERT_EQ(TTF_Init(), 0);
    std::ifstream in(TAPEPLAY_PHONE_LINES);
    ASSERT_TRUE(in) << TAPEPLAY_PHONE_LINES;
    const auto table = nlohmann::json::parse(in);
    {
        // Only its renderer is used, because TextCache needs one to be built; nothing is drawn on
        // it.
        Target t;
        TextCache measure(t.renderer, TAPEPLAY_FONT_FILE);
        for (const auto& c : table.at("cases")) {
            const int w = c.at("phone")[0], h = c.at("phone")[1];
            frontend::CanvasView view;
            view.Fit(w, h, w, h);
            std::vector<std::string> lines;
            if (c.contains("label")) {
                frontend::DrawList list;
                frontend::Painter paint(view, measure, list);
                paint.Label(c.at("label"), {0, 0, c.at("width").get<float>(), 100},
                            c.at("size").get<float>(), {1, 1, 1, 1}, Align::Center);
                // The texts of the list's items, in order, stand for the lines Label broke the
                // text into.
                for (const auto& d : list.items) lines.push_back(d.text);
            } else {
                // As the subtitle painter measures: the backend's widths in canvas units.
                frontend::DrawList list;
                frontend::Painter paint(view, measure, list);
                // Measuring happens at the pixel size the font would really have, then goes back
                // to canvas units: at a scale of 0.5, 60 pixels count as 120 units. Skipping the
                // division would compare pixels with canvas widths and move the breaks.
                auto width = [&](std::string_view s, float size) {
                    return static_cast<float>(
                               measure.Width(std::string(s), paint.FontPixels(size))) /
                           view.scale();
                };
                const auto cue = ui::LayOutCue(c.at("cue").get<std::string>(), width, {});
                ASSERT_TRUE(cue);
                for (const auto& l : cue->lines) lines.push_back(l.text);
            }
            // Number, order and exact text of the lines must all agree; a space kept at a break is
            // already a failure.
            EXPECT_EQ(nlohmann::json(lines), c.at("lines")) << c.dump();
        }
    }
    TTF_Quit();
}

}  // namespace
}  // namespace tp::desktop
