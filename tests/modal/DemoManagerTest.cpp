// The demo screen: its two dialogs, the colour change, and its listeners' lifetime.

#include <algorithm>

#include "modal/DemoManager.h"
#include "platform/engine/Random.h"
#include "tests/modal/ModalFixture.h"

namespace modaltest {
namespace {

// Loads a scene with the demo and the three objects its fields name, runs the frame in which it
// attaches its listeners, and gives the tests helpers that click its buttons and read the
// background.
class Demo : public ModalFixture {
protected:
    void SetUp() override {
        StartModals(DialogTemplate(3), "", R"(
            {"name": "Background", "components": [{"type": "Image", "color": [0.2, 0.3, 0.4, 1]}]},
            {"name": "MessageButton", "components": [{"type": "Button"}]},
            {"name": "ColorButton", "components": [{"type": "Button"}]},
            {"name": "Demo", "components": [{"type": "DemoManager", "button": "MessageButton",
                                             "button2": "ColorButton", "image": "Background"}]})");
        Frame();  // the demo attaches its listeners when it starts
        // Drops the start-up lines, so the first ColourLines call counts from here.
        TakeTrace();
    }

    // Clicks a demo button and returns the dialog it opened (the manager's newest child).
    tp::Handle<Modal> Open(const char* demoButton) {
        const size_t before = Obj("Modals")->children().size();
        Get<tp::ui::Button>(demoButton)->Click();
        // An empty handle means that the click did not add exactly one dialog. The tests use this
        // both to require a dialog and to show that a click no longer opens one.
        const auto& children = Obj("Modals")->children();
        if (children.size() != before + 1) return {};
        return tp::Handle<Modal>(children.back()->GetComponent<Modal>());
    }
    tp::Color Colour() { return Get<tp::ui::Image>("Background")->color; }
    // Counting takes the trace, so a second call sees just the lines written since the first. The
    // rfind from position 0 is a starts-with check.
    int ColourLines() {
        auto t = TakeTrace();
        return static_cast<int>(std::count_if(t.begin(), t.end(), [](const std::string& l) {
            return l.rfind("color Background ", 0) == 0;
        }));
    }
};

TEST_F(Demo, YesPaintsAnOpaqueColourDrawnFreshFromTheSharedGeneratorAndCloses) {
    auto dialog = Open("ColorButton");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextAt(dialog, "Title"), "Change Background Color");
    EXPECT_EQ(TextAt(dialog, "Body"), "Change background color to a random color");
    EXPECT_EQ(Caption(dialog, 0), "YES");
    EXPECT_EQ(Caption(dialog, 1), "NO");
    EXPECT_FALSE(Widget(dialog, 2)->activeSelf());

    // The same seed is set before the click and again before the three draws below, so the colours
    // match only if the click draws red, green and blue in that order with nothing drawn ahead of
    // them.
    tp::Random::Seed(7);
    TakeTrace();
    ButtonOf(dialog, 0)->Click();
    tp::Random::Seed(7);
    const float r = tp::Random::Value(), g = tp::Random::Value(), b = tp::Random::Value();
    EXPECT_EQ(Colour(), (tp::Color{r, g, b, 1.0f}));
    EXPECT_EQ(ColourLines(), 1);
    // Closing takes effect at the end of a frame, so the handle is tested after one.
    Frame();
    EXPECT_FALSE(dialog);

    // The generator is not seeded again for the second dialog, so it goes on past the three draws
    // above. A colour picked once and reused would fail the comparison.
    const tp::Color first = Colour();
    auto again = Open("ColorButton");
    ASSERT_TRUE(again);
    ButtonOf(again, 0)->Click();
    EXPECT_NE(Colour(), first);
    EXPECT_EQ(Colour().a, 1.0f);
    EXPECT_EQ(ColourLines(), 1);
}

TEST_F(Demo, NoClosesAndLeavesTheColour) {
    const tp::Color before = Colour();
    auto dialog = Open("ColorButton");
    ASSERT_TRUE(dialog);
    ButtonOf(dialog, 1)->Click();
    Frame();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(Colour(), before);
    // Counts since SetUp, so a colour that changed and was then put back would show here too.
    EXPECT_EQ(ColourLines(), 0);
}

TEST_F(Demo, EveryMessageClickOpensOneMoreDialogThatClosesOnItsOwnOk) {
    auto one = Open("MessageButton");
    auto two = Open("MessageButton");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(TextAt(two, "Title"), "Modal Title");
    EXPECT_EQ(TextAt(two, "Body"), "Show your message here");
    EXPECT_EQ(Caption(two, 0), "OK");
    EXPECT_FALSE(Widget(two, 1)->activeSelf());

    // The newer dialog is closed first; the older one must survive that frame and still answer its
    // own button.
    ButtonOf(two, 0)->Click();
    Frame();
    EXPECT_FALSE(two);
    ASSERT_TRUE(one);
    ButtonOf(one, 0)->Click();
    Frame();
    EXPECT_FALSE(one);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Demo, OnceTheDemoIsDestroyedItsButtonsAndOpenDialogsNoLongerReachIt) {
    // Opened before the demo is destroyed, so its YES button still carries a handler from the demo
    // when it is clicked at the end.
    auto open = Open("ColorButton");
    ASSERT_TRUE(open);
    const tp::Color before = Colour();
    engine.Destroy(Obj("Demo"));
    Frame();
    EXPECT_EQ(Get<tp::ui::Button>("MessageButton")->onClick.listenerCount(), 0u);
    EXPECT_EQ(Get<tp::ui::Button>("ColorButton")->onClick.listenerCount(), 0u);
    // The earlier dialog is still a child of Modals, but Open compares the count before and after
    // its click, so it does not disturb this check.
    EXPECT_FALSE(Open("MessageButton"));
    EXPECT_FALSE(Open("ColorButton"));

    ButtonOf(open, 0)->Click();  // "YES" of a dialog the demo opened earlier
    Frame();
    // The dialog closes by itself although the callback behind YES no longer has a demo to repaint
    // for.
    EXPECT_FALSE(open);
    EXPECT_EQ(Colour(), before);
}

// Uses the base fixture, because Demo's SetUp would load a scene with the fields set.
TEST_F(ModalFixture, ADemoWithUnsetFieldsReportsEachAndAttachesNothing) {
    StartModals(DialogTemplate(3), "", R"({"name": "Demo", "components": [{"type": "DemoManager"}]})");
    Frame();
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, "Error! The DemoManager at Demo has no button set"));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, "Error! The DemoManager at Demo has no button2 set"));
    // Two errors in total, so the unset image adds none. The count is checked again after the
    // destruction, which must cope with listeners that were never attached.
    EXPECT_EQ(ErrorCount(), 2);
    engine.Destroy(Obj("Demo"));
    Frame();
    EXPECT_EQ(ErrorCount(), 2);
}

}  // namespace
}  // namespace modaltest
