// The player's input without a window: what a point hits, where the keyboard focus goes, what
// clicks, keys and typing do to the game's widgets, and the pause screen.

#include <gtest/gtest.h>

#include "platform/frontend/PlayerInput.h"
#include "platform/ui/Focus.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// A is a button with a label; B sits under a translucent cover; Off cannot be pressed; Hidden
// is inactive.
constexpr const char* kButtons = R"({"name": "buttons", "objects": [
  {"name": "Canvas", "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}], "children": [
    {"name": "A", "components": [{"type": "Rect", "rect": [100, 100, 200, 80]}, {"type": "Button"}],
     "children": [{"name": "Label", "components": [{"type": "Rect", "rect": [0, 0, 200, 80]},
                                                   {"type": "Text", "text": "A"}]}]},
    {"name": "B", "components": [{"type": "Rect", "rect": [400, 100, 200, 80]}, {"type": "Button"}]},
    {"name": "Off", "components": [{"type": "Rect", "rect": [700, 100, 200, 80]},
                                   {"type": "Button", "interactable": false}]},
    {"name": "Hidden", "active": false, "components": [{"type": "Rect", "rect": [1000, 100, 200, 80]},
                                                       {"type": "Button"}]},
    {"name": "Cover", "components": [{"type": "Rect", "rect": [350, 90, 300, 100]},
                                     {"type": "Image", "color": [0, 0, 0, 0.5]}]}]}]})";

constexpr const char* kField = R"({"name": "field", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Answer", "components": [{"type": "Rect", "rect": [100, 300, 400, 70]}, {"type": "Button"}]},
    {"name": "Field", "components": [{"type": "Rect", "rect": [100, 400, 400, 70]},
                                     {"type": "InputField", "placeholder": "Type"}]}]}]})";

class Input : public testing::EngineFixture {
protected:
    void Open(const char* scene) {
        Start({scene});
        input = std::make_unique<PlayerInput>(engine);
        input->Refresh();
    }
    void Count(const std::string& path) {
        Get<ui::Button>(path)->onClick.AddListener([this, path] { clicks.push_back(path); });
    }
    void Click(float x, float y) {
        input->PointerDown(x, y);
        input->PointerUp(x, y);
    }
    void Press(Key key, bool shift = false, int digit = 0) { input->KeyDown({key, shift, digit}); }
    std::string Focused(const std::vector<ui::Interactive>& order) {
        Component* c = focus.current(order);
        return c ? c->gameObject()->name() : "none";
    }

    std::unique_ptr<PlayerInput> input;
    ui::Focus focus;
    std::vector<std::string> clicks;
};

TEST_F(Input, APointHitsTheTopmostWidgetThatTakesIt) {
    Start({kButtons});
    struct Case {
        float x, y;
        const char* hit;
    } cases[] = {
        {150, 140, "A"},      // through its label
        {450, 140, "none"},   // B is under the cover
        {750, 140, "none"},   // not interactable
        {1050, 140, "none"},  // inactive
        {5, 5, "none"},       // the canvas draws nothing
        {299.5f, 179.5f, "A"},
        {300, 180, "none"},   // right and bottom edges are outside
    };
    for (const auto& c : cases) {
        auto hit = ui::HitTest(engine, c.x, c.y);
        EXPECT_EQ(hit ? hit->object->name() : "none", c.hit) << c.x << "," << c.y;
    }
}

TEST_F(Input, TabCyclesOverTheVisibleInteractableWidgets) {
    Start({kButtons});
    auto order = ui::VisibleInteractives(engine);
    ASSERT_EQ(order.size(), 2u);  // A and B; Off and Hidden do not take focus

    focus.Move(order, true);
    EXPECT_EQ(Focused(order), "B");  // backwards from nothing: the last
    focus.Move(order);
    EXPECT_EQ(Focused(order), "A");  // wraps
    focus.Move(order);
    EXPECT_EQ(Focused(order), "B");
    EXPECT_EQ(ui::NthButton(order, 2), Get<ui::Button>("B"));
    EXPECT_EQ(ui::NthButton(order, 3), nullptr);
    EXPECT_EQ(ui::NthButton(order, 0), nullptr);

    // A widget that is hidden loses the focus; Tab then starts again from the first.
    Obj("B")->SetActive(false);
    order = ui::VisibleInteractives(engine);
    EXPECT_EQ(Focused(order), "none");
    focus.Move(order);
    EXPECT_EQ(Focused(order), "A");
}

TEST_F(Input, AClickIsAPressAndAReleaseOnTheSameWidget) {
    Open(kButtons);
    Count("A");
    Click(150, 140);
    EXPECT_EQ(clicks, std::vector<std::string>{"A"});

    input->PointerDown(150, 140);
    input->PointerUp(900, 600);  // released elsewhere
    input->PointerDown(900, 600);
    input->PointerUp(150, 140);  // pressed elsewhere
    input->PointerDown(150, 140);
    input->PointerUp(150, 140, false);  // released in the bars beside the canvas
    Click(450, 140);                    // shielded by the cover
    EXPECT_EQ(clicks.size(), 1u);

    // While pressed and still over it, the button looks pressed; moving off, no longer.
    input->PointerDown(150, 140);
    EXPECT_TRUE(input->LookOf(Get<ui::Button>("A")).pressed);
    input->PointerMove(900, 600);
    EXPECT_FALSE(input->LookOf(Get<ui::Button>("A")).pressed);
}

TEST_F(Input, KeysPressTheFocusedButtonAndTheNthVisibleOne) {
    Open(kButtons);
    Count("A");
    Count("B");
    Press(Key::Enter);  // nothing focused yet
    Press(Key::Tab);
    Press(Key::Enter);
    Press(Key::Tab);
    Press(Key::Space);
    Press(Key::Digit, false, 1);
    Press(Key::Digit, false, 3);  // there are only two
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_TRUE(input->focusVisible());
}

TEST_F(Input, TypingGoesIntoTheFieldThatAppears) {
    Open(kField);
    Count("Answer");
    auto* field = Get<ui::InputField>("Field");
    std::vector<std::string> changed, ended;
    field->onValueChanged.AddListener([&](std::string s) { changed.push_back(s); });
    field->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });

    ASSERT_EQ(input->editing(), field);  // a shown field takes the keyboard
    input->Text("ap");
    input->Text("pl\xc3\xa9");
    // While typing, digits, Space and the sound keys are text, not actions.
    Press(Key::Digit, false, 1);
    Press(Key::Space);
    Press(Key::Mute);
    Press(Key::VolumeDown);
    Press(Key::Backspace);
    Press(Key::Enter);
    EXPECT_EQ(changed, (std::vector<std::string>{"ap", "appl\xc3\xa9", "appl"}));
    EXPECT_EQ(ended, std::vector<std::string>{"appl"});
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(input->muted());
    EXPECT_FLOAT_EQ(input->volume(), 1.0f);

    // The buttons beside the field still take clicks.
    Click(200, 330);
    EXPECT_EQ(clicks, std::vector<std::string>{"Answer"});
}

TEST_F(Input, EscapeAndLosingFocusPauseTheGameBehindThePauseScreen) {
    Open(kButtons);
    Count("A");
    Press(Key::Escape);
    EXPECT_TRUE(input->pauseOpen());
    EXPECT_TRUE(engine.paused());
    Click(150, 140);  // the game's widgets do not take input under the pause screen
    Press(Key::Digit, false, 1);
    EXPECT_TRUE(clicks.empty());
    Press(Key::Escape);
    EXPECT_FALSE(engine.paused());

    input->WindowFocusLost();
    EXPECT_TRUE(engine.paused());
    const auto items = PauseItems(false, true);
    const auto& resume = items[0].rect;
    Click(resume.x + resume.w / 2, resume.y + resume.h / 2);
    EXPECT_FALSE(input->pauseOpen());
    EXPECT_FALSE(engine.paused());

    Press(Key::Escape);
    Press(Key::Tab);  // Resume is focused when the screen opens; then Subtitles, then Quit
    Press(Key::Tab);
    Press(Key::Enter);
    EXPECT_TRUE(input->quitRequested());
}

TEST_F(Input, SoundKeysChangeTheVolumeInStepsAndMute) {
    Open(kButtons);
    Press(Key::VolumeUp);
    EXPECT_FLOAT_EQ(input->volume(), 1.0f);
    Press(Key::VolumeDown);
    Press(Key::VolumeDown);
    EXPECT_FLOAT_EQ(input->volume(), 0.8f);
    Press(Key::Mute);
    EXPECT_TRUE(input->muted());
    Press(Key::VolumeUp);  // turning it up unmutes
    EXPECT_FALSE(input->muted());
    EXPECT_FLOAT_EQ(input->volume(), 0.9f);
    for (int i = 0; i < 20; ++i) Press(Key::VolumeDown);
    EXPECT_FLOAT_EQ(input->volume(), 0.0f);
}

}  // namespace
}  // namespace tp::frontend
