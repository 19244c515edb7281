// Typing an answer: the keys always reach a shown field, letters are never shortcuts there, the
// caret and selection edit as players expect, and an answer the question refuses shows a cue
// and keeps the text.

#include <gtest/gtest.h>

#include "platform/frontend/PlayerInput.h"
#include "platform/frontend/TextEdit.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// A picture to click off the field, the field, and a button beside it.
constexpr const char* kQuestion = R"({"name": "q", "objects": [
  {"name": "Canvas", "children": [
    {"name": "Picture", "components": [{"type": "Rect", "rect": [0, 0, 1280, 400]}, {"type": "Image"}]},
    {"name": "Skip", "components": [{"type": "Rect", "rect": [600, 450, 200, 70]}, {"type": "Button"}]},
    {"name": "Field", "components": [{"type": "Rect", "rect": [100, 450, 400, 70]}, {"type": "InputField"}]}]}]})";

class AnswerTyping : public testing::EngineFixture {
public:
    AnswerTyping() {
        Start({kQuestion});
        input = std::make_unique<PlayerInput>(engine);
        input->Refresh();
        field = Get<ui::InputField>("Field");
        field->onEndEdit.AddListener([this](std::string s) { answers.push_back(s); });
    }
    void Press(Key key, bool ctrl = false) {
        KeyPress k;
        k.key = key;
        k.ctrl = ctrl;
        input->KeyDown(k);
    }
    void Click(float x, float y) {
        input->PointerDown(x, y);
        input->PointerUp(x, y);
    }
    std::unique_ptr<PlayerInput> input;
    ui::InputField* field = nullptr;
    std::vector<std::string> answers;
};

TEST_F(AnswerTyping, AClickOffTheFieldThenMeatStillAnswersAndMIsALetter) {
    Click(640, 200);  // on the picture: the field loses the focus, not the keyboard
    input->Refresh();
    for (std::string letter : {"m", "e", "a", "t"}) {
        // The backend sends the key (M maps to mute), then the text it typed.
        if (letter == "m") Press(Key::Mute);
        input->Text(letter);
    }
    Press(Key::Subtitles);
    Press(Key::Enter);
    EXPECT_EQ(answers, std::vector<std::string>{"meat"});
    EXPECT_FALSE(input->muted());
    EXPECT_TRUE(input->subtitles());
}

TEST_F(AnswerTyping, TheLetterShortcutsActOnlyWhereNoFieldIsShown) {
    field->gameObject()->SetActive(false);
    input->Refresh();
    Press(Key::Mute);
    Press(Key::Subtitles);
    EXPECT_TRUE(input->muted());
    EXPECT_FALSE(input->subtitles());
}

TEST_F(AnswerTyping, TheCaretAndTheSelectionEdit) {
    struct Step {
        const char* what;
        std::function<void(AnswerTyping&)> act;
        std::string text;
        size_t caret;
    };
    const Step steps[] = {
        {"typed", [](auto& t) { t.input->Text("big grey wolf"); }, "big grey wolf", 13},
        {"Home", [](auto& t) { t.Press(Key::Home); }, "big grey wolf", 0},
        {"typed at the start", [](auto& t) { t.input->Text("a "); }, "a big grey wolf", 2},
        {"End", [](auto& t) { t.Press(Key::End); }, "a big grey wolf", 15},
        {"Left twice", [](auto& t) { t.Press(Key::Left), t.Press(Key::Left); }, "a big grey wolf",
         13},
        {"Delete", [](auto& t) { t.Press(Key::Delete); }, "a big grey wof", 13},
        {"Right past the end", [](auto& t) { t.Press(Key::Right), t.Press(Key::Right); },
         "a big grey wof", 14},
        {"Ctrl+Backspace", [](auto& t) { t.Press(Key::Backspace, true); }, "a big grey ", 11},
        {"Ctrl+Backspace over spaces", [](auto& t) { t.Press(Key::Backspace, true); }, "a big ", 6},
        {"Ctrl+A then typing", [](auto& t) { t.Press(Key::SelectAll), t.input->Text("x"); }, "x",
         1},
        {"accent, Left, Backspace at 0",
         [](auto& t) {
             t.input->Text("e\xcc\x81"), t.Press(Key::Left), t.Press(Key::Home),
                 t.Press(Key::Backspace);
         },
         "xe\xcc\x81", 0},
        {"Right over a whole accented letter",
         [](auto& t) { t.Press(Key::Right), t.Press(Key::Right); }, "xe\xcc\x81", 4},
        {"Ctrl+A then Backspace", [](auto& t) { t.Press(Key::SelectAll), t.Press(Key::Backspace); },
         "", 0},
    };
    for (const auto& s : steps) {
        s.act(*this);
        EXPECT_EQ(field->text, s.text) << s.what;
        EXPECT_EQ(input->edit().caret, s.caret) << s.what;
        EXPECT_FALSE(input->edit().hasSelection()) << s.what;
    }
}

TEST_F(AnswerTyping, CtrlVPastesTheClipboardWithItsLineBreaksDropped) {
    input->Text("the ");
    Press(Key::Paste);  // no clipboard: nothing
    input->clipboard = [] { return std::string("red\r\nfruit\n"); };
    Press(Key::Paste);
    EXPECT_EQ(field->text, "the redfruit");
    Press(Key::SelectAll);
    input->clipboard = [] { return std::string("apple"); };
    Press(Key::Paste);
    EXPECT_EQ(field->text, "apple");
}

TEST_F(AnswerTyping, TheGameChangingTheTextPutsTheCaretAtItsEnd) {
    input->Text("abc");
    Press(Key::Home);
    field->SetText("reset");
    input->Text("!");
    EXPECT_EQ(field->text, "reset!");
}

TEST_F(AnswerTyping, AnAnswerTheQuestionRefusesKeepsItsTextAndCuesTheField) {
    // The question's judge: "no" is refused, "wait" is taken with nothing to show for it yet
    // (the field stays up and no clip starts), "yes" is taken and hides the panel.
    field->onEndEdit.AddListener([this](std::string s) {
        if (s == "no") field->Refuse();
        if (s == "yes") field->gameObject()->SetActive(false);
    });
    struct Step {
        const char* text;
        bool cued;
    } steps[] = {{"no", true}, {"wait", false}, {"no", true}, {"yes", false}};
    for (const auto& s : steps) {
        Frame();
        const double before = input->LookOf(field).refusedAt;
        Press(Key::SelectAll);
        input->Text(s.text);
        Press(Key::Enter);
        EXPECT_EQ(field->text, s.text);
        EXPECT_EQ(input->LookOf(field).refusedAt != before, s.cued) << s.text;
        EXPECT_EQ(field->refused(), s.cued) << s.text;
    }
}

TEST_F(AnswerTyping, EnterOrSpaceOnAScreenWithOneButtonAndNoFocusPressesIt) {
    field->gameObject()->SetActive(false);
    input->Refresh();
    int presses = 0;
    Get<ui::Button>("Skip")->onClick.AddListener([&] { ++presses; });
    Press(Key::Space);
    Press(Key::Enter);
    EXPECT_EQ(presses, 2);
}

}  // namespace
}  // namespace tp::frontend
