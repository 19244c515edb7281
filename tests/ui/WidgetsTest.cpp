// The widget model: label search, clicks, text fields and placement.

#include <gtest/gtest.h>

#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using namespace tp::ui;

// The scene is started in the constructor, and gtest builds a new fixture for each test, so
// changes such as SetActive do not carry over. Nested has no text of its own: its first label is
// inactive and the next lies two levels down. Field has neither a text nor a rect.
class Widgets : public EngineFixture {
protected:
    Widgets() {
        Start({R"({"name": "s", "objects": [
          {"name": "Panel", "components": [{"type": "Rect", "rect": [100, 50, 400, 300]}],
           "children": [
             {"name": "Own", "components": [{"type": "Text", "text": "own"}, {"type": "Button"}],
              "children": [{"name": "Child", "components": [{"type": "Text", "text": "child"}]}]},
             {"name": "Nested", "components": [{"type": "Button"}, {"type": "Rect", "rect": [10, 20, 30, 40]}],
              "children": [{"name": "Off", "active": false, "components": [{"type": "Text", "text": "off"}]},
                           {"name": "Deep", "children": [{"name": "Label", "components": [{"type": "Text", "text": "deep"}]}]}]},
             {"name": "Field", "components": [{"type": "InputField"}]}]}]})"});
    }
};

TEST_F(Widgets, FindTextLooksAtTheObjectFirstThenActiveDescendantsInOrder) {
    EXPECT_EQ(FindText(*Obj("Own"))->text, "own");
    EXPECT_EQ(FindText(*Obj("Nested"))->text, "deep");  // the inactive label is skipped
    // Off comes before Deep among the children, so once active its label wins although nothing
    // else changed.
    Obj("Nested/Off")->SetActive(true);
    EXPECT_EQ(FindText(*Obj("Nested"))->text, "off");
    EXPECT_EQ(FindText(*Obj("Field")), nullptr);
    // An inactive object yields no text, not even its own.
    Obj("Own")->SetActive(false);
    EXPECT_EQ(FindText(*Obj("Own")), nullptr);
}

TEST_F(Widgets, AButtonClicksOnlyWhenActiveAndInteractable) {
    auto* b = Get<Button>("Nested");
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(b->Click());
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    b->interactable = true;
    // Nested itself stays switched on here; its inactive parent is enough to refuse the click.
    Obj("Panel")->SetActive(false);
    EXPECT_FALSE(b->Click());
    // Only the first click reached the listener: a refused one returns false and raises nothing.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, TextFieldRaisesValueChangedOnChangeAndEndEditWithTheText) {
    auto* f = Get<InputField>("Field");
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    f->SetText("ap");
    // The same text again is no change, so the listener hears two values from three calls.
    f->SetText("ap");
    f->SetText("apple");
    f->EndEdit();
    EXPECT_EQ(changed, (std::vector<std::string>{"ap", "apple"}));
    EXPECT_EQ(ended, std::vector<std::string>{"apple"});
    EXPECT_EQ(f->text, "apple");  // ending the edit keeps the text
}

TEST_F(Widgets, PlacementIsRelativeToTheParentOnTheCanvas) {
    // The parent's corner is added to the object's own: 100 + 10 = 110 and 50 + 20 = 70. The size
    // stays the object's own.
    RectF r = CanvasRect(*Obj("Nested"));
    EXPECT_EQ(r.x, 110);
    EXPECT_EQ(r.y, 70);
    EXPECT_EQ(r.w, 30);
    EXPECT_EQ(r.h, 40);
    RectF whole = CanvasRect(*Obj("Field"));  // no placement of its own: the parent's
    EXPECT_EQ(whole.x, 100);
    EXPECT_EQ(whole.w, 400);
}

TEST_F(Widgets, SettingAColourTracesIt) {
    engine.CreateObject("Bg")->AddComponent<Image>()->SetColor(Color{0.25f, 0.5f, 1, 1});
    // Only the newest trace entry is compared, so whatever was traced before the colour was set
    // does not matter.
    EXPECT_EQ(TakeTrace().back(), "color Bg 0.250 0.500 1.000 1.000");
}

}  // namespace
}  // namespace tp::testing
