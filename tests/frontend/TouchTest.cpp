// Playing by touch: the front end's touch layout follows the input in use, every target is big
// enough for a finger where it takes the point, a finger leaves no hover behind, the pause
// screen offers sound and subtitles by tap with Quit away from Main menu, and the hints speak
// of taps.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/PlayerInput.h"
#include "platform/ui/HitTest.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// Small is drawn 60 units tall at y 400; Near sits 20 units below it; Cover is a picture over
// part of the strip above Small; Hint has words for touch.
constexpr const char* kScene = R"({"name": "s", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Panel", "components": [{"type": "Rect", "rect": [0, 300, 1280, 420]},
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}],
     "children": [
       {"name": "Small", "components": [{"type": "Rect", "rect": [100, 100, 200, 60]}, {"type": "Button"}]},
       {"name": "Near", "components": [{"type": "Rect", "rect": [100, 180, 200, 60]}, {"type": "Button"}]},
       {"name": "Hint", "components": [{"type": "Rect", "rect": [600, 300, 400, 40]},
                                       {"type": "Text", "text": "Press Enter to answer"},
                                       {"type": "TouchText", "text": "Tap, type, then Go"}]}]},
    {"name": "Cover", "components": [{"type": "Rect", "rect": [250, 380, 200, 18]},
                                     {"type": "Image", "color": [1, 1, 1, 1]}]}]}]})";

const std::string kSplash = R"({"name": "splash", "objects": []})";
const std::string kEpisode = R"({"name": "episode1", "objects": [
    {"name": "Progress", "components": [{"type": "MenuReturn"}]}]})";

class FixedMeasure : public TextMeasure {
public:
    int Width(const std::string& text, int) override { return 10 * static_cast<int>(text.size()); }
    int LineHeight(int pixelSize) override { return pixelSize + 4; }
};

// 44 CSS pixels in canvas units on the smallest common landscape phone, 667 by 375.
constexpr float kPhoneScale = 375.0f / 720.0f;
constexpr float kMinTarget = 44 / kPhoneScale;

class Touch : public testing::EngineFixture {
protected:
    void Open(std::vector<std::string> scenes) {
        Start(scenes);
        input = std::make_unique<PlayerInput>(engine);
        input->SetMinTarget(kMinTarget);
        input->Refresh();
    }
    void Tap(float x, float y, bool touch = true) {
        input->Receive(PointerEvent{PointerPhase::Down, x, y, true, touch});
        input->Receive(PointerEvent{PointerPhase::Up, x, y, true, touch});
    }
    void Key(KeyCode code) {
        KeyEvent k;
        k.code = code;
        input->Receive(k);
    }
    std::string Hit(float x, float y, float minTarget) {
        auto hit = ui::HitTest(engine, x, y, minTarget);
        return hit ? hit->object->name() : "none";
    }
    const OverlayMenu::Item* Item(const std::string& id) const {
        for (const auto& item : input->pauseMenu().items())
            if (item.id == id) return &item;
        return nullptr;
    }
    std::vector<std::string> Texts(const FrameInput& in) {
        CanvasView view;
        view.Fit(1280, 720, 1280, 720);
        DrawList list;
        composer.Compose(engine, view, {0, 0, 1280, 720}, in, list);
        std::vector<std::string> texts;
        for (const auto& d : list.items)
            if (d.kind == DrawKind::Text) texts.push_back(d.text);
        return texts;
    }
    static bool Has(const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    std::unique_ptr<PlayerInput> input;
    FixedMeasure measure;
    FrameComposer composer{measure};
};

TEST_F(Touch, TheLayoutFollowsTheInputInUse) {
    Open({kScene});
    EXPECT_FALSE(input->touchInUse());
    Tap(5, 5);
    EXPECT_TRUE(input->touchInUse());
    Key(KeyCode::Back);  // a phone's back gesture is no keyboard
    EXPECT_TRUE(input->touchInUse());
    ASSERT_TRUE(input->pauseOpen());
    EXPECT_NE(Item("sound"), nullptr);
    Key(KeyCode::Escape);  // from a keyboard: the key layout, and Esc resumes
    EXPECT_FALSE(input->touchInUse());
    EXPECT_FALSE(input->pauseOpen());
    EXPECT_EQ(input->pauseMenu().items().size(), 3u);  // Resume, Subtitles, Quit
    Tap(5, 5);
    EXPECT_TRUE(input->touchInUse());
    input->Receive(PointerEvent{PointerPhase::Move, 5, 5, true, false});  // a mouse moves
    EXPECT_FALSE(input->touchInUse());
}

TEST_F(Touch, ASmallWidgetTakesAFingerOverItsGrownAreaWhereNothingCoversIt) {
    Start({kScene});
    struct Case {
        float x, y;
        const char* drawn;  // what the point hits by the drawn rectangles
        const char* grown;  // and with a finger's least target size
    } cases[] = {
        {200, 390, "none", "Small"},  // 10 above Small, over the panel it sits in
        {150, 430, "Small", "Small"}, {200, 468, "none", "Small"},  // between the two, nearer Small
        {200, 472, "none", "Near"},                                 // nearer Near
        {270, 390, "none", "none"},                                 // above Small, under Cover
        {200, 600, "none", "none"},                                 // far from both
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hit(c.x, c.y, 0), c.drawn) << c.x << "," << c.y;
        EXPECT_EQ(Hit(c.x, c.y, kMinTarget), c.grown) << c.x << "," << c.y;
    }
}

TEST_F(Touch, EveryTargetIsAtLeastTheLeastSizeWhileTouchIsInUse) {
    Open({kScene});
    auto smallest = [this] {
        float least = 1e9f;
        for (const auto& t : input->Targets()) least = std::min({least, t.rect.w, t.rect.h});
        return least;
    };
    EXPECT_LT(smallest(), kMinTarget);  // with a mouse, where they are drawn
    Tap(5, 5);
    EXPECT_GE(smallest(), kMinTarget);
    Key(KeyCode::Back);
    ASSERT_TRUE(input->pauseOpen());
    EXPECT_GE(smallest(), kMinTarget);
}

TEST_F(Touch, AFingerShowsThePressedStateAndLeavesNoHover) {
    Open({kScene});
    const Component* small = Get<ui::Button>("Canvas/Panel/Small");
    input->Receive(PointerEvent{PointerPhase::Down, 150, 420, true, true});
    EXPECT_TRUE(input->LookOf(small).pressed);
    EXPECT_FALSE(input->LookOf(small).hovered);
    input->Receive(PointerEvent{PointerPhase::Up, 150, 420, true, true});
    EXPECT_FALSE(input->LookOf(small).pressed);
    EXPECT_FALSE(input->LookOf(small).hovered);
    input->KeyDown({Key::Enter});  // as a soft keyboard's Go would
    EXPECT_FALSE(input->focusVisible());
    // A mouse still hovers.
    input->Receive(PointerEvent{PointerPhase::Move, 150, 420, true, false});
    EXPECT_TRUE(input->LookOf(small).hovered);

    Tap(5, 5);
    Key(KeyCode::Back);
    ASSERT_TRUE(input->pauseOpen());
    const OverlayMenu::Item resume = input->pauseMenu().items()[0];
    const float x = resume.rect.x + 10, y = resume.rect.y + 10;
    input->Receive(PointerEvent{PointerPhase::Down, x, y, true, true});
    input->Receive(PointerEvent{PointerPhase::Up, x + 2000, y, false, true});  // slid off
    EXPECT_TRUE(input->pauseOpen());
    EXPECT_EQ(input->pauseMenu().hovered(), -1);
}

TEST_F(Touch, ThePauseScreenByTouchOffersSoundAndKeepsQuitAwayFromMainMenu) {
    Open({kSplash, kEpisode});
    engine.LoadScene(1);
    Frames(2);
    Tap(5, 5);
    Key(KeyCode::Back);
    ASSERT_TRUE(input->pauseOpen());
    const std::vector<std::string> ids = [this] {
        std::vector<std::string> out;
        for (const auto& item : input->pauseMenu().items()) out.push_back(item.id);
        return out;
    }();
    EXPECT_EQ(ids, (std::vector<std::string>{"resume", "main-menu", "subtitles", "sound", "quit"}));
    for (const auto& item : input->pauseMenu().items())
        EXPECT_GE(item.rect.h * kPhoneScale, 44) << item.id;
    // Something stands between Main menu and Quit.
    const auto* menu = Item("main-menu");
    const auto* quit = Item("quit");
    EXPECT_GE(quit->rect.y - (menu->rect.y + menu->rect.h), Item("sound")->rect.h);

    const float sx = Item("sound")->rect.x + 5, sy = Item("sound")->rect.y + 5;
    EXPECT_EQ(Item("sound")->label, "Sound: on");
    Tap(sx, sy);
    EXPECT_TRUE(input->muted());
    EXPECT_EQ(Item("sound")->label, "Sound: off");
    EXPECT_TRUE(input->pauseOpen());
    Tap(sx, sy);
    EXPECT_FALSE(input->muted());
}

TEST_F(Touch, HintsSpeakOfTapsWhileTouchIsInUse) {
    Open({kScene});
    FrameInput in;
    in.input = input.get();
    EXPECT_TRUE(Has(Texts(in), "Press Enter to answer"));
    Key(KeyCode::Escape);
    auto texts = Texts(in);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [](const std::string& t) { return t.find("Esc resume") == 0; }));

    Tap(5, 5);
    texts = Texts(in);
    EXPECT_TRUE(Has(texts, "Resume"));
    EXPECT_FALSE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("Esc") != std::string::npos;
    }));
    Tap(input->pauseMenu().items()[0].rect.x + 5, input->pauseMenu().items()[0].rect.y + 5);
    ASSERT_FALSE(input->pauseOpen());
    texts = Texts(in);
    EXPECT_TRUE(Has(texts, "Tap, type, then Go"));
    EXPECT_FALSE(Has(texts, "Press Enter to answer"));
}

TEST_F(Touch, AnUprightPhoneIsAskedToTurn) {
    Open({kScene});
    FrameInput in;
    in.input = input.get();
    EXPECT_FALSE(Has(Texts(in), "Turn your phone"));
    in.turnPhone = true;
    EXPECT_TRUE(Has(Texts(in), "Turn your phone"));
}

}  // namespace
}  // namespace tp::frontend
