// Inputs the kit cannot use: each gives one error line naming what was missing, and nothing
// reads freed or missing memory.

#include <nlohmann/json.hpp>

#include "tests/modal/ModalFixture.h"

namespace modaltest {
namespace {

using Mend = ModalFixture;

// The dialog template with one part of it edited.
std::string EditedTemplate(int widgets, const std::function<void(nlohmann::json&)>& edit) {
    // Edits the parsed JSON rather than the text, so an edit names its target by position:
    // components[0] is the GenericModal and children[2] the Buttons object.
    nlohmann::json t = nlohmann::json::parse(DialogTemplate(widgets));
    edit(t);
    return t.dump();
}

TEST_F(Mend, AnUnsetDatabaseGivesNone) {
    // Giving only the identifier field leaves m_ModalDatabase out altogether, unlike a path that
    // is present but empty.
    StartModals(DialogTemplate(1), R"("m_DefaultIdentifier": "Default")");
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({"a"})));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The ModalManager at Modals has no modal database (m_ModalDatabase) "
                             "to look up the identifier: Default"));
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Obj("Modals")->children().empty());
}

// The root has to be created before its missing Modal can be noticed, so the failed show leaves a
// trace: one object made and the same one destroyed.
TEST_F(Mend, ATemplateWithoutModalIsDestroyedAgain) {
    StartModals(R"({"name": "Plain", "components": [{"type": "Text", "text": "no dialog here"}]})");
    EXPECT_FALSE(ModalManager::Show("T", "B", MakeButtons({"a"})));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The modal prefab templates/t.json with the identifier: Default "
                             "has no Modal component on its root object"));
    EXPECT_EQ(ErrorCount(), 1);
    // The destroy event and the empty child list are checked after a frame, so removal need not be
    // complete when Show returns.
    Frame();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"new Modals/Plain", "destroy Modals/Plain"}));
    EXPECT_TRUE(Obj("Modals")->children().empty());
}

TEST_F(Mend, ContentThatIsNotGenericLeavesTheDialogAsItWas) {
    StartModals(DialogTemplate(2));
    // A base content object and a null pointer are treated alike: the dialog is still created and
    // returned, but neither texts nor buttons are applied.
    for (const auto& content : {std::make_shared<ModalContentBase>(), std::shared_ptr<ModalContentBase>()}) {
        auto dialog = ModalManager::Show("Default", content, MakeButtons({"a", "b"}));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(TextAt(dialog, "Title"), "template title");
        EXPECT_EQ(Caption(dialog, 0), "Caption0");
        // Two buttons were given, yet the second widget is inactive: waking switched it off and
        // the refused show did not switch it on.
        EXPECT_FALSE(Widget(dialog, 1)->activeSelf());
        EXPECT_EQ(ButtonOf(dialog, 0)->onClick.listenerCount(), 0u);
    }
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The modal at Modals/Dialog was given no GenericModalContent; it stays as it was"));
    // One error for each of the two shows.
    EXPECT_EQ(ErrorCount(), 2);
}

TEST_F(Mend, ATemplateWithoutButtonWidgetsWakesWithoutTouchingAny) {
    // Only the reference list is emptied. The Button0 object stays in the template, which shows
    // that the dialog reaches its widgets through m_Buttons and not by searching its children.
    StartModals(EditedTemplate(1, [](nlohmann::json& t) { t["components"][0]["m_Buttons"] = nlohmann::json::array(); }));
    auto dialog = ModalManager::Show("T", "B", MakeButtons({}));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The modal at Modals/Dialog has no button widgets (m_Buttons is empty)"));
    // The empty button list adds no error of its own, and the title is still set.
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_TRUE(Widget(dialog, 0)->activeSelf()) << "the widget outside m_Buttons is left alone";
    EXPECT_EQ(TextAt(dialog, "Title"), "T");
}

TEST_F(Mend, AWidgetWithoutALabelIsWiredWithoutACaption) {
    // Removes the children of Button0, and with them its Label. Button1 keeps its own.
    StartModals(EditedTemplate(2, [](nlohmann::json& t) { t["children"][2]["children"][0].erase("children"); }));
    int runs = 0;
    auto buttons = MakeButtons({"a", "b"});
    (*buttons)[0]->SetCallback([&] { ++runs; });
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The button widget Modals/Dialog/Buttons/Button0 has no active Text label for its caption"));
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_EQ(Caption(dialog, 1), "b");
    // The missing caption does not stop the wiring: the click runs the callback once and closes
    // the dialog, so the handle tests false after the frame.
    ButtonOf(dialog, 0)->Click();
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dialog);
}

// An empty entry is skipped without moving the later ones up: "c" still goes to widget 2 and
// widget 1 stays inactive with its template caption.
TEST_F(Mend, AnEmptyEntryLeavesItsWidgetAsTheWakeLeftIt) {
    StartModals(DialogTemplate(3));
    auto buttons = MakeButtons({"a", "b", "c"});
    (*buttons)[1] = nullptr;
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, "Error! ModalButton 1 given to the modal at Modals/Dialog is empty"));
    EXPECT_EQ(ErrorCount(), 1);
    EXPECT_FALSE(Widget(dialog, 1)->activeSelf());
    EXPECT_EQ(Caption(dialog, 1), "Caption1");
    EXPECT_EQ(ButtonOf(dialog, 1)->onClick.listenerCount(), 0u);
    EXPECT_EQ(Caption(dialog, 2), "c");
    EXPECT_EQ(ButtonOf(dialog, 2)->onClick.listenerCount(), 1u);
}

TEST_F(Mend, AnEntryGoneAtClickTimeRunsNothingAndKeepsTheDialog) {
    StartModals(DialogTemplate(2));
    auto buttons = MakeButtons({"a", "b"});
    auto dialog = ModalManager::Show("T", "B", buttons);
    ASSERT_TRUE(dialog);
    // The dialog shares this list with the caller and looks the entry up by index when clicked, so
    // clearing the list after the show takes the entry away from it.
    buttons->clear();
    ButtonOf(dialog, 1)->Click();
    Frame();
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! ModalButton 1 of the modal at Modals/Dialog is gone when its button is clicked"));
    // The clicked widget has lost its listener, although the dialog stays open.
    EXPECT_EQ(ButtonOf(dialog, 1)->onClick.listenerCount(), 0u);
}

TEST_F(Mend, AnAbsentListOrUnsetPartsAreReportedAndSkipped) {
    StartModals(EditedTemplate(2, [](nlohmann::json& t) {
        t["components"][0].erase("m_Body");
        // Null keeps the slot, so Button1 remains at index 1. Erasing the entry would move it to
        // slot 0.
        t["components"][0]["m_Buttons"][0] = nullptr;
    }));
    // A null pointer, not an empty list: MakeButtons({}) would be accepted without an error.
    auto dialog = ModalManager::Show("T", "B", SharedModalButtons());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error,
                             "Error! The modal at Modals/Dialog has no button widget in slot 0 of m_Buttons"));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, "Error! The modal at Modals/Dialog has no body label (m_Body)"));
    EXPECT_TRUE(log.Contains(tp::LogLevel::Error, "Error! The modal at Modals/Dialog was given no ModalButton array"));
    EXPECT_EQ(TextAt(dialog, "Title"), "T");
    EXPECT_FALSE(Widget(dialog, 1)->activeSelf());

    // Shows the same dialog again directly, without the manager. The list is now present, so slot
    // 1 gets its caption, while the unset slot 0 is skipped once more.
    dialog->Show(std::make_shared<GenericModalContent>(), MakeButtons({"a", "b"}));
    // Three errors from the first show (slot 0, body, no array) and two from this one make five.
    EXPECT_EQ(log.Count(tp::LogLevel::Error), 5);  // the body and slot 0 again
    EXPECT_EQ(Caption(dialog, 0), "Caption0");
    EXPECT_EQ(Caption(dialog, 1), "b");
}

}  // namespace
}  // namespace modaltest
