// The generic dialog: wake step, captions and wiring, the click handler and Close.

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/modal/ModalFixture.h"

namespace modaltest {
namespace {

using Dialog = ModalFixture;

// Compares whole lines, so the destroy line of a child, whose path is longer, is not counted as
// the dialog's.
int CountLines(const std::vector<std::string>& trace, const std::string& line) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), line));
}

TEST_F(Dialog, WakeShowsOnlyTheFirstWidgetAndShowFillsTitleBodyAndOneWidgetPerEntry) {
    StartModals(DialogTemplate(3));
    auto dialog = ModalManager::Show("Heading", "Some words", MakeButtons({"Only"}));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextAt(dialog, "Title"), "Heading");
    EXPECT_EQ(TextAt(dialog, "Body"), "Some words");
    EXPECT_TRUE(Widget(dialog, 0)->activeSelf());
    EXPECT_EQ(Caption(dialog, 0), "Only");
    EXPECT_FALSE(Widget(dialog, 1)->activeSelf());
    EXPECT_FALSE(Widget(dialog, 2)->activeSelf());
    // One entry was given for three widgets, so the first is wired and the other two stay hidden
    // and without listeners.
    EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 1u);
    EXPECT_EQ(ButtonOf(dialog, 1)->onClick.listenerCount(), 0u);
    EXPECT_EQ(ErrorCount(), 0);
}

// With five entries and three widgets, e0 to e2 are shown and wired, while e3 and e4 share a
// single error line rather than getting one each.
TEST_F(Dialog, MoreEntriesThanWidgetsWiresTheCapacityAndReportsOnce) {
    StartModals(DialogTemplate(3));
    auto dialog = ModalManager::Show("T", "B", MakeButtons({"e0", "e1", "e2", "e3", "e4"}));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Maximum number of buttons of this modal is 3. But 5 ModalButton was given. "
                             "To display all buttons increase the size of the button array to at least 5"));
    EXPECT_EQ(ErrorCount(), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Widget(dialog, i)->activeSelf());
        EXPECT_EQ(Caption(dialog, i), "e" + std::to_string(i));
        EXPECT_EQ(ButtonOf(dialog, i)->onClick.listenerCount(), 1u);
    }
    EXPECT_EQ(TextAt(dialog, "Title"), "T");
}

TEST_F(Dialog, AnEmptyListSetsTheTextsAndWiresNothing) {
    StartModals(DialogTemplate(3));
    auto dialog = ModalManager::Show("T", "B", std::make_shared<ModalButtonList>());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(TextAt(dialog, "Title"), "T");
    EXPECT_EQ(TextAt(dialog, "Body"), "B");
    // The first widget is visible because of the wake step, not because of an entry, so it still
    // has the template's caption.
    EXPECT_TRUE(Widget(dialog, 0)->activeSelf());
    EXPECT_EQ(Caption(dialog, 0), "Caption0");
    EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 0u);
    EXPECT_FALSE(Widget(dialog, 1)->activeSelf());
    // With no listener there is nothing to run or to close the dialog, and such a click is not an
    // error.
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_TRUE(dialog);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(Dialog, AWidgetAnswersOneClickAndTheOthersKeepTheirHandlers) {
    StartModals(DialogTemplate(3));
    auto buttons = MakeButtons({"stay", "other"});
    (*buttons)[0]->SetCloseOnClick(false);
    int otherRuns = 0;
    (*buttons)[1]->SetCallback([&] { ++otherRuns; });
    (*buttons)[1]->SetCloseOnClick(false);
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);

    // Closing is switched off for both entries so that the dialog outlives the clicks and its
    // listener counts can still be read after a frame.
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_TRUE(dialog);
    EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 0u);
    EXPECT_EQ(ButtonOf(dialog, 1)->onClick.listenerCount(), 1u);

    // The first click removes the handler, so the second finds none and the counter stays at 1.
    ButtonOf(dialog, 1)->Click();
    ButtonOf(dialog, 1)->Click();
    EXPECT_EQ(otherRuns, 1);
}

TEST_F(Dialog, TheCallbackRunsOnTheIntactDialogWhichGoesAtTheEndOfTheFrame) {
    StartModals(DialogTemplate(3));
    auto buttons = MakeButtons({"go"});
    // Declared ahead of the callback, which captures it by reference. It is empty until Show
    // returns, but the callback runs at the click, when it is already filled.
    tp::Handle<Modal> dialog;
    bool sawIntact = false;
    (*buttons)[0]->SetCallback([&] {
        sawIntact = dialog && !dialog->gameObject()->destroyRequested() && TextAt(dialog, "Title") == "T";
    });
    dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    // Saved now, because the object can't be asked for its path once the frame has destroyed it.
    const std::string path = dialog->gameObject()->Path();

    ButtonOf(dialog, 0)->Click();
    EXPECT_TRUE(sawIntact);
    EXPECT_TRUE(dialog) << "the destruction waits for the end of the frame";
    // The handler is gone before the dialog is, so another click within the same frame would not
    // run the callback again.
    EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 0u);
    Frame();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(CountLines(TakeTrace(), "destroy " + path), 1);
}

TEST_F(Dialog, TheHandlerReadsTheCallersEntryAtClickTime) {
    StartModals(DialogTemplate(3));
    auto buttons = MakeButtons({"first", "second", "third"});
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);

    // A new Text does not reach the caption; a new Callback and CloseOnClick do.
    int runs = 0;
    (*buttons)[0]->SetText("changed");
    (*buttons)[0]->SetCallback([&] { ++runs; });
    (*buttons)[0]->SetCloseOnClick(false);
    // The caption was copied to the widget during Show, whereas the callback and the close flag
    // are read from the entry when the click comes.
    EXPECT_EQ(Caption(dialog, 0), "first");
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog);

    // A replaced entry takes effect too.
    auto replacement = std::make_shared<ModalButton>();
    // The new object takes slot 1 after Show, so it runs only if the handler looks the entry up in
    // the caller's list by position instead of holding on to the old one.
    int replacementRuns = 0;
    replacement->SetCallback([&] { ++replacementRuns; });
    replacement->SetCloseOnClick(false);
    (*buttons)[1] = replacement;
    ButtonOf(dialog, 1)->Click();
    Frame();
    EXPECT_EQ(replacementRuns, 1);
    EXPECT_TRUE(dialog);

    // A callback that turns its own entry's close flag on closes the dialog.
    (*buttons)[2]->SetCloseOnClick(false);
    (*buttons)[2]->SetCallback([entry = (*buttons)[2].get()] { entry->SetCloseOnClick(true); });
    // The flag is false when the click arrives and true once the callback returns, so the dialog
    // closes only if the flag is read afterwards. The callback holds a raw pointer, since a shared
    // one would make the entry own itself.
    ButtonOf(dialog, 2)->Click();
    Frame();
    EXPECT_FALSE(dialog);
}

TEST_F(Dialog, ACallbackMayReplaceItsOwnEntry) {
    StartModals(DialogTemplate(3));
    auto buttons = MakeButtons({"x"});
    auto keep = std::make_shared<ModalButton>();
    keep->SetCloseOnClick(false);
    // The callback holds the list that holds its entry, a ring of shared ownership that the
    // replacement inside it breaks.
    int runs = 0;
    (*buttons)[0]->SetCallback([&, buttons, keep] {
        (*buttons)[0] = keep;  // drops the entry whose callback is running
        // Still uses a capture after the entry has been dropped, so the click handler must keep
        // the callable alive until it returns.
        ++runs;
    });
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog) << "the replacement's close flag is read after the callback";
}

TEST_F(Dialog, ASecondShowAddsAHandlerAndOneClickRunsBothOlderFirstClosingOnce) {
    StartModals(DialogTemplate(3));
    std::vector<std::string> order;
    auto first = MakeButtons({"a0", "a1"});
    (*first)[0]->SetCallback([&] { order.push_back("first"); });
    auto second = MakeButtons({"b0"});
    (*second)[0]->SetCallback([&] { order.push_back("second"); });

    auto dialog = ModalManager::Show("T1", "B1", first);
    ASSERT_TRUE(dialog);
    // Called on the open dialog itself, not through the manager, so no second dialog appears. The
    // empty content clears the title, and the single entry touches the first widget only.
    dialog->Show(std::make_shared<GenericModalContent>(), second);
    EXPECT_EQ(TextAt(dialog, "Title"), "");
    EXPECT_EQ(Caption(dialog, 0), "b0");
    EXPECT_EQ(Caption(dialog, 1), "a1") << "widgets past the second count keep the first call's state";
    // The first widget has a handler from each call; the second keeps the one from the first call.
    EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 2u);
    EXPECT_EQ(ButtonOf(dialog, 1)->onClick.listenerCount(), 1u);

    const std::string path = dialog->gameObject()->Path();
    TakeTrace();
    ButtonOf(dialog, 0)->Click();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    Frame();
    EXPECT_FALSE(dialog);
    // Both entries ask to close, yet the object is destroyed once.
    EXPECT_EQ(CountLines(TakeTrace(), "destroy " + path), 1);
}

TEST_F(Dialog, TwoOpenDialogsAreIndependent) {
    StartModals(DialogTemplate(3));
    int secondRuns = 0;
    auto secondButtons = MakeButtons({"two"});
    (*secondButtons)[0]->SetCallback([&] { ++secondRuns; });
    auto one = ModalManager::Show("one", "", MakeButtons({"one"}));
    auto two = ModalManager::Show("two", "", secondButtons);
    ASSERT_TRUE(one);
    ASSERT_TRUE(two);
    ASSERT_NE(one.get(), two.get());

    ButtonOf(one, 0)->Click();
    Frame();
    EXPECT_FALSE(one);
    // Closing the first dialog must leave the second with its own text and handler, which the
    // click below then proves.
    ASSERT_TRUE(two);
    EXPECT_EQ(TextAt(two, "Title"), "two");
    ButtonOf(two, 0)->Click();
    Frame();
    EXPECT_EQ(secondRuns, 1);
    EXPECT_FALSE(two);
}

TEST_F(Dialog, CloseCanBeCalledByTheCallerAndTwiceChangesNothing) {
    StartModals(DialogTemplate(2));
    auto dialog = ModalManager::Show("T", "B", MakeButtons({"a"}));
    ASSERT_TRUE(dialog);
    const std::string path = dialog->gameObject()->Path();
    TakeTrace();
    dialog->Close();
    // Comes before the frame ends, when the dialog still exists but is already due to be
    // destroyed.
    dialog->Close();
    Frame();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(CountLines(TakeTrace(), "destroy " + path), 1);
}

// Runs the test's hook when its object is activated.
class EnableHook : public tp::Behaviour {
public:
    // Static because the component is created from the template by its type name, so the test has
    // no instance to hand a function to. All instances share it, and it keeps its value from one
    // test to the next until it is reset.
    static inline std::function<void()> hook;

protected:
    void OnEnable() override {
        if (hook) hook();
    }
};

// The caption is read after the widget's activation, which may change the entry.
TEST_F(Dialog, TheCaptionIsTheEntryAsItStandsAfterTheActivation) {
    // The type has to be registered before a template that names it is loaded.
    tp::TypeRegistry::Global().Register<EnableHook, tp::Behaviour>("EnableHook");
    nlohmann::json t = nlohmann::json::parse(DialogTemplate(3));
    // The indices follow the layout DialogTemplate produces and must land on the second widget,
    // which is activated during Show and whose caption is checked below.
    t["children"][2]["children"][1]["components"].push_back({{"type", "EnableHook"}});
    StartModals(t.dump());
    auto buttons = MakeButtons({"a", "before"});
    EnableHook::hook = [buttons] { (*buttons)[1]->SetText("after"); };
    auto dialog = ModalManager::Show("T", "B", buttons);
    // Cleared so that later activations do nothing and the captured list is released.
    EnableHook::hook = nullptr;
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Caption(dialog, 1), "after");
}

TEST_F(Dialog, AClickOnAWidgetWhoseEntryIsGoneWritesOneErrorLine) {
    StartModals(DialogTemplate(2));
    auto buttons = MakeButtons({"a"});
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    const int before = ErrorCount();
    // The dialog shares this list, so the first widget's handler now looks for entry 0 in an empty
    // list. It has to check the size at the click, not rely on the count seen during Show.
    buttons->clear();
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_EQ(ErrorCount(), before + 1);
    // With the entry gone there is no close flag to read, so the dialog stays open.
    EXPECT_TRUE(dialog) << "nothing asked to close it";
}

}  // namespace
}  // namespace modaltest
