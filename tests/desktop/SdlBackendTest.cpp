// The desktop's side of the shared front end: SDL's keys as neutral key codes, and text
// measured exactly as it is then drawn (a text field scrolls and places its caret by it).

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/desktop/DrawListRenderer.h"
#include "platform/desktop/SdlKeys.h"
#include "platform/desktop/TextCache.h"
#include "platform/engine/Log.h"

namespace tp::desktop {
namespace {

using frontend::KeyCode;

// Covers three separate pieces of the desktop backend, with each test building what it needs and
// tearing it down again. Key translation works on hand-filled events and needs no window. The text
// and picture tests use a software renderer over a surface in memory, so no display is involved
// and drawn pixels can be read directly. In both, the caches sit in an inner block so that they
// are gone before the renderer they were built on is destroyed.
TEST(SdlKeys, SdlKeysBecomeNeutralKeyCodesWithTheirModifiers) {
    struct Case {
        SDL_Keycode sym;
        KeyCode code;
    } cases[] = {
        {SDLK_TAB, KeyCode::Tab},
        {SDLK_RETURN, KeyCode::Enter},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_0, KeyCode::Digit0},
        {SDLK_7, KeyCode::Digit7},
        {SDLK_KP_1, KeyCode::Keypad1},
        {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_a, KeyCode::A},
        {SDLK_m, KeyCode::M},
        {SDLK_z, KeyCode::Z},
        {SDLK_AC_BACK, KeyCode::Back},
        {SDLK_EQUALS, KeyCode::Equals},
        {SDLK_KP_MINUS, KeyCode::KeypadMinus},
        {SDLK_F11, KeyCode::F11},
        {SDLK_HOME, KeyCode::Home},
    };
    for (const auto& c : cases) {
        // A zeroed event has no modifier and no repeat, so each table row depends on its key
        // symbol alone.
        SDL_KeyboardEvent e{};
        e.keysym.sym = c.sym;
        auto key = TranslateKey(e);
        ASSERT_TRUE(key.has_value()) << c.sym;
        EXPECT_EQ(key->code, c.code) << c.sym;
    }

    SDL_KeyboardEvent e{};
    e.keysym.sym = SDLK_F1;
    EXPECT_FALSE(TranslateKey(e).has_value()) << "a key the game has no code for";
    e.keysym.sym = SDLK_v;
    // One left and one right modifier: each is a single bit of its KMOD_CTRL or KMOD_SHIFT pair,
    // so a translation that demanded both bits of a pair would miss them.
    e.keysym.mod = KMOD_LCTRL | KMOD_RSHIFT;
    e.repeat = 1;
    auto key = TranslateKey(e);
    ASSERT_TRUE(key.has_value());
    EXPECT_TRUE(key->mods.ctrl && key->mods.shift && key->repeat);
    EXPECT_FALSE(key->mods.alt || key->mods.meta);
}

TEST(TextCache, ALineMeasuresAsWideAndAsTallAsItIsDrawn) {
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        TextCache text(renderer, TAPEPLAY_FONT_FILE);
        // The trailing space has to count towards the width, or a caret after it would sit too far
        // left. The escaped samples hold multi-byte UTF-8, where bytes and characters differ in
        // number.
        for (const char* s : {"apple", "Will you walk with me?", "caf\xc3\xa9 na\xc3\xafve",
                              "trailing space ", "\xe2\x88\x92 volume \xc2\xb7"}) {
            for (int px : {12, 31, 56}) {
                const TextCache::Block* b = text.Get(s, px, {0, 0, 0, 255});
                ASSERT_NE(b, nullptr) << s;
                EXPECT_EQ(text.Width(s, px), b->width) << s << " at " << px;
                // SDL_ttf grows a block by a pixel where a glyph reaches past the font's
                // descent (12 pixels, say); a field's text is centred by the block itself.
                const int taller = b->height - text.LineHeight(px);
                EXPECT_TRUE(taller == 0 || taller == 1) << s << " at " << px << ": " << taller;
            }
        }
        // Empty text is asked only for its width, which must be zero so that a caret in an empty
        // field stays at the start.
        EXPECT_EQ(text.Width("", 20), 0);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
}

TEST(DrawListRenderer, APictureIsStretchedToItsRectangleAndTinted) {
    const auto folder = std::filesystem::temp_directory_path() / "tapeplay-image-test";
    std::filesystem::create_directories(folder);
    // A flat 2 by 2 picture stretched to 20 by 20 keeps one colour whatever filtering is used, so
    // a single pixel from its middle is enough to check.
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, SDL_MapRGB(red->format, 250, 10, 10));
    ASSERT_EQ(IMG_SavePNG(red, (folder / "red.png").string().c_str()), 0);
    SDL_FreeSurface(red);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        TextCache text(renderer, TAPEPLAY_FONT_FILE);
        ShapeCache shapes(renderer);
        VideoLayer video(renderer);
        ImageCache images(renderer);
        DrawTargets to{renderer, text, shapes, video, images, folder.string()};
        frontend::DrawList list;
        // Output and canvas both equal the surface's size, so item rectangles are plain pixel
        // positions.
        list.output = list.canvas = {0, 0, 40, 20};
        frontend::DrawItem picture;
        picture.kind = frontend::DrawKind::Image;
        picture.text = "red.png";
        picture.rect = {0, 0, 20, 20};
        picture.color = {255, 255, 255, 255};
        list.items.push_back(picture);
        picture.rect = {20, 0, 20, 20};
        picture.color = {128, 255, 255, 255};  // half the red
        list.items.push_back(picture);
        picture.text = "missing.png";
        list.items.push_back(picture);
        LogCapture log;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        // The list is drawn twice under one log capture: a failed load that was not remembered
        // would be tried and logged again, giving a count of 2.
        RenderDrawList(list, to);
        RenderDrawList(list, to);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a missing picture is one error line";

        auto redAt = [&](int x, int y) {
            Uint8 r, g, b;
            // The pitch is in bytes and a pixel takes 4, so dividing by 4 turns the row offset
            // into a pixel index.
            SDL_GetRGB(static_cast<Uint32*>(target->pixels)[y * target->pitch / 4 + x],
                       target->format, &r, &g, &b);
            return static_cast<int>(r);
        };
        EXPECT_EQ(redAt(10, 10), 250);
        // The tint scales red by 128/255: 250 * 128 / 255 is about 125.5, and the tolerance of 2
        // leaves room for rounding.
        EXPECT_NEAR(redAt(30, 10), 125, 2);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tp::desktop
