// Frames as draw lists: what a backend is asked to draw, and where, for widgets, a text field
// being edited, the overlays, the clip's picture and a letterboxed canvas.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/frontend/DrawListJson.h"
#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/Painter.h"
#include "platform/frontend/PlayerInput.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// Ten pixels a byte, lines four pixels taller than the font.
class FixedMeasure : public TextMeasure {
public:
    int Width(const std::string& text, int) override { return 10 * static_cast<int>(text.size()); }
    int LineHeight(int pixelSize) override { return pixelSize + 4; }
};

constexpr const char* kScene = R"({"name": "s", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Panel", "components": [{"type": "Rect", "rect": [0, 400, 1280, 320]},
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}]},
    {"name": "A", "components": [{"type": "Rect", "rect": [100, 500, 400, 100]},
                                 {"type": "Image", "color": [0.2, 0.6, 0.3, 1]}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "Rect", "rect": [0, 0, 400, 100]},
                                                   {"type": "Text", "text": "Step", "size": 34}]}]},
    {"name": "Field", "components": [{"type": "Rect", "rect": [600, 500, 400, 70]},
                                     {"type": "InputField", "placeholder": "Type"}]}]}]})";

// Joins the kind names with single spaces and none in front, so a test can compare the whole
// drawing order, or a prefix of it, with one string.
std::string Kinds(const DrawList& list) {
    std::string s;
    for (const auto& d : list.items) s += std::string(s.empty() ? "" : " ") + DrawKindName(d.kind);
    return s;
}

// Returns the first Text item whose string matches exactly, or null. The pointer goes into the
// list's own items, so it holds only while that list lives unchanged. Tests use this to step to
// neighbouring items and to compare positions.
const DrawItem* FindText(const DrawList& list, const std::string& text) {
    for (const auto& d : list.items)
        if (d.kind == DrawKind::Text && d.text == text) return &d;
    return nullptr;
}

// Composes the engine's present state into a fresh list on each Draw, while the one composer lives
// through the whole test, so whatever it keeps between frames can be checked.
class Compose : public testing::EngineFixture {
protected:
    // Window size and pixel size are passed as the same numbers, so the only scale is that of
    // fitting the canvas. Drawing does not step the engine; a test that needs time to pass calls
    // Frame or PhaseTo itself.
    DrawList Draw(const FrameInput& in = {}, int w = 1280, int h = 720) {
        CanvasView view;
        view.Fit(w, h, w, h);
        DrawList list;
        composer.Compose(engine, view, {0, 0, w, h}, in, list);
        return list;
    }
    // Runs frames until the unscaled clock's fraction of a second lies in [lo, hi].
    void PhaseTo(double lo, double hi) {
        // The fraction is read again after each frame. The range has to lie within 0 to 1 and be
        // wide enough for a frame to land in it, or the loop does not end.
        auto phase = [this] { return std::fmod(engine.unscaledTime(), 1.0); };
        while (phase() < lo || phase() > hi) Frame();
    }
    // Has to stay above the composer: members are built in the order they are declared, and the
    // composer is constructed from this one.
    FixedMeasure measure;
    FrameComposer composer{measure};
};

TEST_F(Compose, WidgetsAreDrawnBackToFrontInsideTheCanvas) {
    Start({kScene});
    DrawList list = Draw();
    // In order: the background, the canvas clip, the panel, button A and its label, then the
    // field's box, the field's own clip, its placeholder, and the ends of both clips. The indexes
    // used below follow this order, so a widget added to the scene before them shifts them.
    EXPECT_EQ(Kinds(list), "fill clip fill round text round clip text unclip unclip");
    EXPECT_EQ(list.canvas, (PixelRect{0, 0, 1280, 720}));
    EXPECT_EQ(list.items[2].rect, (PixelRect{0, 400, 1280, 320}));
    // The panel's alpha of 0.5 is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(list.items[2].color, (Rgba{0, 0, 0, 128}));
    EXPECT_EQ(list.items[3].radius, 10);

    const DrawItem* label = FindText(list, "Step");
    ASSERT_NE(label, nullptr);
    // 40 pixels wide and 38 high, centred in the button's 400 by 100.
    EXPECT_EQ(label->rect, (PixelRect{280, 531, 40, 38}));
    EXPECT_EQ(label->fontSize, 34);
    EXPECT_EQ(label->align, Align::Center);

    const DrawItem* placeholder = FindText(list, "Type");
    ASSERT_NE(placeholder, nullptr);
    // The field starts at x 600 with 14 pixels of padding, hence 614. Its font is 70 * 0.45 =
    // 31.5, rounded to 32, so a line is 36 high and its top is 500 + (70 - 36) / 2 = 517.
    EXPECT_EQ(placeholder->rect, (PixelRect{614, 517, 40, 36}));
    EXPECT_EQ(placeholder->align, Align::Left);
    EXPECT_EQ(list.items[6].rect, (PixelRect{614, 500, 372, 70})) << "clipped to the padded field";
}

TEST_F(Compose, ALetterboxedCanvasScalesEveryShapeAndFont) {
    Start({kScene});
    DrawList list = Draw({}, 1000, 800);  // 0.78125 pixels a canvas unit, bars above and below
    EXPECT_EQ(list.output, (PixelRect{0, 0, 1000, 800}));
    // The scale is the smaller of 1000 / 1280 and 800 / 720. The canvas is then 720 * 0.78125 =
    // 562.5 high, given as 563, and the 118.75 left above it is cut to 118.
    EXPECT_EQ(list.canvas, (PixelRect{0, 118, 1000, 563}));
    const DrawItem* label = FindText(list, "Step");
    ASSERT_NE(label, nullptr);
    // The button is {78, 509, 313, 78}; the line's 31-pixel block is centred at y 532.5.
    EXPECT_EQ(label->rect, (PixelRect{214, 533, 40, 31}));
    // 34 * 0.78125 = 26.56 rounds to 27, and 27 + 4 gives the line height of 31. The width stays
    // at 40 because this measure ignores the font size.
    EXPECT_EQ(label->fontSize, 27);
}

TEST_F(Compose, AnEditedFieldKeepsItsEndAndCaretInViewAndUnderlinesTheComposition) {
    Start({kScene});
    PlayerInput input(engine);
    input.Refresh();                   // the field takes the keyboard as it appears
    const std::string typed(50, 'a');  // 500 pixels in a 372-pixel field
    input.Receive(TextEvent{typed, false});
    // The true marks text still being composed. It is drawn in one item with the typed text,
    // making 52 bytes or 520 pixels.
    input.Receive(TextEvent{"xy", true});
    PhaseTo(0.1, 0.5);  // the caret shows for the first 0.6 s of every second

    DrawList shown = Draw({&input});
    const DrawItem* text = FindText(shown, typed + "xy");
    ASSERT_NE(text, nullptr);
    // 520 pixels of text end 2 pixels inside the field's right padding at 986.
    EXPECT_EQ(text->rect.x, 614 + 372 - 520 - 2);
    // Comes to 32, as for the placeholder; the lower bound of 12 matters only for fields under
    // about 27 pixels high.
    const int fontPx = static_cast<int>(std::lround(std::max(12.0f, 70 * 0.45f)));
    EXPECT_EQ(text->fontSize, fontPx);
    // The text starts at 464, 150 pixels left of the field's clip, so its beginning is cut off and
    // its end, at 984, stays visible. The caret at 985 still falls inside the padding edge at 986,
    // which is what the 2 spare pixels are for.
    const int right = text->rect.x + 520;
    // Then the composition's underline, then the caret just after the text.
    const DrawItem& underline = shown.items[static_cast<size_t>(text - shown.items.data()) + 1];
    // The two composed bytes are 20 pixels wide, so the underline runs from 964 to 984 and leaves
    // the typed text bare.
    EXPECT_EQ(underline.kind, DrawKind::Fill);
    EXPECT_EQ(underline.rect.x, right - 20);
    EXPECT_EQ(underline.rect.w, 20);
    const DrawItem& caret = *(text + 2);
    EXPECT_EQ(caret.kind, DrawKind::Fill);
    EXPECT_EQ(caret.rect.x, right + 1);
    EXPECT_EQ(caret.rect.h, fontPx + 4);
    EXPECT_EQ(caret.color.a, 255);

    PhaseTo(0.65, 0.95);
    DrawList blinked = Draw({&input});
    // Exactly one item fewer: the composition's underline does not blink with the caret.
    EXPECT_EQ(blinked.items.size(), shown.items.size() - 1) << "the caret blinks off";
}

TEST_F(Compose, OverlaysComeOverTheWidgetsInOrder) {
    Start({kScene});
    PlayerInput input(engine);
    input.KeyDown({Key::Escape});
    input.KeyDown({Key::VolumeDown});  // heard on the pause screen too
    DrawList list = Draw({&input});
    const DrawItem* paused = FindText(list, "Paused");
    const DrawItem* resume = FindText(list, "Resume");
    const DrawItem* volume = FindText(list, "Volume 90%");
    ASSERT_TRUE(paused && resume && volume);
    // All four pointers go into the same vector, so a lower address means drawn earlier and
    // therefore underneath.
    EXPECT_LT(FindText(list, "Step"), paused);
    EXPECT_LT(paused, resume);
    EXPECT_LT(resume, volume);
    // The overlays are drawn before the canvas clip ends, so they cannot spill into the bars.
    EXPECT_EQ(list.items.back().kind, DrawKind::PopClip);
}

TEST_F(Compose, AWidePictureFillsTheCanvasAndANarrowOneLeavesItsBackground) {
    Start({kScene});
    PictureShown wide{"Clip", 1920, 1080}, narrow{"Clip", 640, 480};
    DrawList full = Draw({nullptr, nullptr, &wide});
    // A 16:9 picture covers the canvas completely, so the background fill that otherwise comes
    // first is left out. The 11 characters are the length of the expected prefix.
    EXPECT_EQ(Kinds(full).substr(0, 11), "video clip ");
    EXPECT_EQ(full.items[0].rect, full.canvas);
    EXPECT_EQ(full.items[0].text, "Clip");

    DrawList boxed = Draw({nullptr, nullptr, &narrow});
    EXPECT_EQ(Kinds(boxed).substr(0, 16), "fill video clip ");
    // 640 by 480 is scaled by the smaller of 1280 / 640 = 2 and 720 / 480 = 1.5, which gives 960
    // by 720 and leaves (1280 - 960) / 2 = 160 on each side for the background.
    EXPECT_EQ(boxed.items[1].rect, (PixelRect{160, 0, 960, 720}));
}

std::vector<std::pair<std::string, PixelRect>> LinesOf(const DrawList& list) {
    std::vector<std::pair<std::string, PixelRect>> out;
    for (const auto& d : list.items)
        if (d.kind == DrawKind::Text) out.emplace_back(d.text, d.rect);
    return out;
}

// A label comes as one Text item a line, a step apart, the block centred in its box
// vertically and each line placed by the label's alignment.
TEST(Paint, ALabelIsOneTextItemALinePlacedByItsAlignment) {
    FixedMeasure measure;  // 10 pixels a byte, steps of 24 at 20 pixels
    CanvasView view;
    view.Fit(1280, 720, 1280, 720);
    using Lines = std::vector<std::pair<std::string, PixelRect>>;
    struct Case {
        const char* what;
        std::string text;
        Align align;
        bool wrap;
        Lines lines;
    };
    // The box is 100 by 200. Two steps make a block of 48, so the first line is at (200 - 48) / 2
    // = 76; three steps make 72 and start at 64. A wrapped line keeps its trailing space and is
    // placed by that width: "one two " is 80 wide, so it is centred at x 10. The 190-pixel
    // unwrapped line is centred at (100 - 190) / 2 = -45.
    const Case cases[] = {
        {"wrapped and centred in a block as wide as the box",
         "one two three",
         Align::Center,
         true,
         {{"one two ", {10, 76, 80, 24}}, {"three", {25, 100, 50, 24}}}},
        {"wrapped to the right edge",
         "one two three",
         Align::Right,
         true,
         {{"one two ", {20, 76, 80, 24}}, {"three", {50, 100, 50, 24}}}},
        {"an empty line takes its step and draws nothing",
         "ab\n\ncd",
         Align::Left,
         false,
         {{"ab", {0, 64, 20, 24}}, {"cd", {0, 112, 20, 24}}}},
        {"unwrapped, a line may pass the box",
         "a long line of text",
         Align::Center,
         false,
         {{"a long line of text", {-45, 88, 190, 24}}}},
        {"a glyph wider than the box still shows, one a line",
         "abc",
         Align::Left,
         true,
         {{"a", {0, 64, 10, 24}}, {"b", {0, 88, 10, 24}}, {"c", {0, 112, 10, 24}}}},
    };
    for (const auto& c : cases) {
        DrawList list;
        Painter paint(view, measure, list);
        // 5 is narrower than a single 10-pixel glyph, which forces the case where not even one
        // glyph fits.
        const float width = c.text == "abc" ? 5 : 100;
        paint.Label(c.text, {0, 0, width, 200}, 20, kWhite, c.align, c.wrap);
        EXPECT_EQ(LinesOf(list), c.lines) << c.what;
    }
}

TEST_F(Compose, AShownLabelIsLaidOutOnceNotEveryFrame) {
    Start({kScene});
    Draw();
    const int first = composer.layouts().layouts();
    EXPECT_GT(first, 0);
    // The engine steps and the list is new each time, so an unchanged count means the composer
    // itself reused the layout.
    for (int i = 0; i < 3; ++i) {
        Frame();
        Draw();
    }
    EXPECT_EQ(composer.layouts().layouts(), first);
}

TEST(DrawListJson, EachItemCarriesTheFieldsOfItsKind) {
    DrawList list;
    list.output = list.canvas = {0, 0, 1280, 720};
    // The numbers all differ, so a field written in another's place would show.
    DrawItem round;
    round.kind = DrawKind::RoundFill;
    round.rect = {1, 2, 3, 4};
    round.color = {5, 6, 7, 8};
    round.radius = 9;
    list.items.push_back(round);
    DrawItem text;
    text.kind = DrawKind::Text;
    text.rect = {10, 20, 30, 40};
    text.color = {255, 255, 255, 255};
    text.fontSize = 31;
    text.align = Align::Right;
    // The two bytes are the UTF-8 form of U+00E9. The expected JSON spells it as an escape, and
    // both parse to the same string.
    text.text = "caf\xc3\xa9";
    list.items.push_back(text);
    DrawItem unclip;
    unclip.kind = DrawKind::PopClip;
    list.items.push_back(unclip);

    auto j = ToJson(list);
    EXPECT_EQ(j["canvas"], nlohmann::json({0, 0, 1280, 720}));
    // Compared as parsed values, so key order and spacing do not matter, but an extra or missing
    // field fails.
    EXPECT_EQ(j["items"][0], nlohmann::json::parse(
                                 R"({"kind": "round", "rect": [1, 2, 3, 4], "color": [5, 6, 7, 8],
                                     "radius": 9})"));
    EXPECT_EQ(j["items"][1], nlohmann::json::parse(
                                 R"({"kind": "text", "rect": [10, 20, 30, 40],
                                     "color": [255, 255, 255, 255], "size": 31,
                                     "align": "right", "text": "caf\u00e9"})"));
    // An unclip has no shape of its own, so not even an empty rect may be written for it.
    EXPECT_EQ(j["items"][2], nlohmann::json::parse(R"({"kind": "unclip"})"));
}

}  // namespace
}  // namespace tp::frontend
