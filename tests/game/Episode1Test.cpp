// Episode 1 through its transition table: a typed yes/no, a button question, a typed
// five-letter answer, and the hand-back to the menu.

#include <gtest/gtest.h>

#include "game/Episode1Manager.h"
#include "tests/game/EpisodeFixture.h"

namespace tp::testing {
namespace {

// Drives the first episode's controller through a small scene built from this layout and compares
// the exact trace of what it switches on, off and plays. The layout ties each text field and
// button to a controller method and lists the clips. Tests play a clip out, type or press, then
// take the trace, which also empties it, so each comparison sees only what happened since the last
// one. The names are used again as plain strings in the traces, so their spelling must stay the
// same in both.
const EpisodeLayout kEpisode1{
    "Episode1Manager",
    {{"inputText", "ReadStringInput"}, {"Tape1Scene3Input", "ReadTape1Scene3Input"}},
    {{"buttons", "Tape1Scene2RightAnswer", "Tape1Scene2WrangAnswer"}},
    {"Tape1Scene1", "Tape1Scene2", "Tape1Scene3", "Tape1Scene2Failed2", "Tape1Scene3Falied1", "Tape1End"}};

class Episode1 : public EpisodeFixture {
protected:
    // Loads the scene but runs no frame, so the controller has not started when a test body
    // begins.
    void SetUp() override { Load(kEpisode1); }
    // Ends with the button panel open and leaves the trace unread, so a test that compares traces
    // has to empty it first.
    void ToSecondQuestion() {
        PlayOut("Tape1Scene1");
        Type("inputText", "yes");
        PlayOut("Tape1Scene2");
    }
    void ToThirdQuestion() {
        ToSecondQuestion();
        Press("buttons/RightAnswer");
        PlayOut("Tape1Scene3");
        TakeTrace();
    }
};

TEST_F(Episode1, EveryRightAnswerLeadsOnToTheMenu) {
    // The first clip plays during the load, before the controller has started: the scene starts
    // it, not the controller.
    EXPECT_EQ(TakeTrace(), (Lines{"play Tape1Scene1", "scene 0 episode"}));
    Frame();  // the controller starts: nothing to hide, nothing to play
    EXPECT_EQ(TakeTrace(), Lines{});

    PlayOut("Tape1Scene1");  // T1
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape1Scene1", "on inputText"}));
    Type("inputText", "Yes");  // T2
    // The order is part of the contract: the question and the old clip go off before the next clip
    // comes on, and a clip is activated before it is played.
    EXPECT_EQ(TakeTrace(), (Lines{"off inputText", "off Tape1Scene1", "on Tape1Scene2", "play Tape1Scene2"}));

    PlayOut("Tape1Scene2");  // T4
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape1Scene2", "on buttons"}));
    Press("buttons/RightAnswer");  // T5
    EXPECT_EQ(TakeTrace(), (Lines{"off buttons", "off Tape1Scene2", "on Tape1Scene3", "play Tape1Scene3"}));

    PlayOut("Tape1Scene3");  // T7
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape1Scene3", "on Tape1Scene3Input"}));
    Type("Tape1Scene3Input", "APPLE");  // T9
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape1Scene3Input", "off Tape1Scene3", "on Tape1End", "play Tape1End"}));
    // Typed in capitals but logged in lower case: the log holds the lowered text that was
    // compared.
    EXPECT_EQ(InfoLines(), Lines{"apple"});

    PlayOut("Tape1End");  // T11, with no ad manager in this scene
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    // A missing ad manager costs a warning only; the menu must load all the same.
    EXPECT_EQ(TakeTrace(),
              (Lines{"end Tape1End", "warn no ad manager is live: the interstitial is skipped",
                     "scene 1 menu"}));

    // A new visit starts over from the first clip.
    engine.LoadScene(0);
    Frames(2);
    EXPECT_TRUE(Clip("Tape1Scene1")->isPlaying());
    EXPECT_FALSE(Active("inputText") || Active("Tape1Scene2") || Active("Tape1End"));
}

TEST_F(Episode1, StartHidesTheFirstTwoPanelsOnlyAndNeverPlaysTheFirstClip) {
    // Shown before the controller starts, to see which ones it hides.
    for (const char* panel : {"inputText", "buttons", "Tape1Scene3Input"}) Obj(panel)->SetActive(true);
    // Drops the lines from the load and from the panels just shown, so that what follows is the
    // controller's start alone. No play line may appear in it.
    TakeTrace();
    Frame();
    EXPECT_EQ(TakeTrace(), (Lines{"off inputText", "off buttons"}));
    EXPECT_TRUE(Active("Tape1Scene3Input"));
}

class Episode1FirstQuestion : public Episode1, public ::testing::WithParamInterface<const char*> {};

// Both words lead to the same clip; the answer does not branch the story.
TEST_P(Episode1FirstQuestion, TakesYesOrNoInAnyCase) {
    PlayOut("Tape1Scene1");
    Type("inputText", GetParam());
    EXPECT_FALSE(Active("inputText"));
    EXPECT_FALSE(Active("Tape1Scene1"));
    EXPECT_TRUE(Clip("Tape1Scene2")->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Answers, Episode1FirstQuestion, ::testing::Values("yes", "no", "NO", "yEs"));

TEST_F(Episode1, FirstQuestionHasNoWrongAnswer) {
    PlayOut("Tape1Scene1");
    TakeTrace();
    // Near misses: spaces are not trimmed, a longer or shorter word does not match, and full-width
    // letters stay full-width when lowered, so they never equal the plain ones. The panel stays
    // open after each, which lets one loop try them all.
    const std::string texts[] = {"", " yes", "no ", "maybe", "yess", "y", "ye\xFF",
                                 "\xEF\xBC\xB9\xEF\xBC\xA5\xEF\xBC\xB3"};  // full-width YES
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Type("inputText", text);
        EXPECT_EQ(TakeTrace(), Lines{});
        EXPECT_EQ(FieldText("inputText"), text);
        EXPECT_TRUE(Refused("inputText"));
    }
    EXPECT_TRUE(Active("inputText"));
    EXPECT_TRUE(InfoLines().empty());
}

// The question must survive a wrong press, so the button panel stays active throughout. The trace
// shows changes only, which is why a repeated press can leave it empty although the handler ran.
TEST_F(Episode1, WrongButtonPlaysTheFailureAndKeepsTheQuestionOpen) {
    ToSecondQuestion();
    TakeTrace();
    Press("buttons/WrongAnswer");  // T6
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape1Scene2", "on Tape1Scene2Failed2", "play Tape1Scene2Failed2"}));
    EXPECT_TRUE(Active("buttons"));

    Press("buttons/WrongAnswer");  // again while the failure plays: nothing new to do
    EXPECT_EQ(TakeTrace(), Lines{});
    PlayOut("Tape1Scene2Failed2");  // T12: no handler
    EXPECT_EQ(TakeTrace(), Lines{"end Tape1Scene2Failed2"});
    Press("buttons/WrongAnswer");  // after its end the play request starts it again
    EXPECT_EQ(TakeTrace(), Lines{"play Tape1Scene2Failed2"});

    // The right button while the failure still plays: the next clip starts at once, and
    // the failure clip is neither stopped nor deactivated.
    Press("buttons/RightAnswer");
    // There is no line for Tape1Scene2 here, because the wrong press had already switched it off.
    EXPECT_EQ(TakeTrace(), (Lines{"off buttons", "on Tape1Scene3", "play Tape1Scene3"}));
    EXPECT_TRUE(Active("Tape1Scene2Failed2"));
    EXPECT_TRUE(Clip("Tape1Scene2Failed2")->isPlaying());
}

TEST_F(Episode1, RightAnswerGivenAgainRepeatsItsActions) {
    ToSecondQuestion();
    Press("buttons/RightAnswer");
    PlayOut("Tape1Scene3");
    TakeTrace();
    // Called on the controller directly, since the button panel is hidden by now. The handler does
    // not remember that it has run: it repeats all its steps, but only the play request still
    // changes anything, as the clip has ended.
    Controller<Episode1Manager>()->Tape1Scene2RightAnswer();
    EXPECT_EQ(TakeTrace(), Lines{"play Tape1Scene3"});
    EXPECT_FALSE(Active("buttons"));
    EXPECT_FALSE(Active("Tape1Scene2"));
}

// Nothing means the text was turned away for its length, Failure that it had the right length but
// was the wrong word.
struct ThirdAnswer {
    const char* text;
    enum { Nothing, Failure, Right } outcome;
};

// Without this, GoogleTest would print the struct as raw bytes, pointer included. Going through
// std::string also escapes the bytes that are not printable. It must stay in the struct's
// namespace to be found.
void PrintTo(const ThirdAnswer& a, std::ostream* os) { *os << ::testing::PrintToString(std::string(a.text)); }

class Episode1ThirdQuestion : public Episode1, public ::testing::WithParamInterface<ThirdAnswer> {};

// Length is judged in UTF-16 units, not bytes: the word with the umlaut takes six bytes but five
// units, so it counts as a wrong answer and plays the failure clip instead of being turned away.
TEST_P(Episode1ThirdQuestion, OnlyFiveUnitsCount) {
    ToThirdQuestion();
    const ThirdAnswer& a = GetParam();
    Type("Tape1Scene3Input", a.text);
    const Lines trace = TakeTrace();
    switch (a.outcome) {
        case ThirdAnswer::Nothing:
            EXPECT_EQ(trace, Lines{});
            break;
        case ThirdAnswer::Failure:
            // The input panel is missing from this trace on purpose: it stays open for another
            // try.
            EXPECT_EQ(trace, (Lines{"off Tape1Scene3", "on Tape1Scene3Falied1", "play Tape1Scene3Falied1"}));
            break;
        case ThirdAnswer::Right:
            EXPECT_EQ(trace, (Lines{"off Tape1Scene3Input", "off Tape1Scene3", "on Tape1End", "play Tape1End"}));
            break;
    }
    EXPECT_EQ(Active("Tape1Scene3Input"), a.outcome != ThirdAnswer::Right);
    EXPECT_EQ(FieldText("Tape1Scene3Input"), a.text) << "the field keeps the text";
    // Only a text of the wrong length is refused. A wrong word of five units is taken as an
    // attempt, so the field is not marked.
    EXPECT_EQ(Refused("Tape1Scene3Input"), a.outcome == ThirdAnswer::Nothing);
    EXPECT_EQ(InfoLines(), a.outcome == ThirdAnswer::Right ? Lines{"apple"} : Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Episode1ThirdQuestion,
    ::testing::Values(ThirdAnswer{"apple", ThirdAnswer::Right}, ThirdAnswer{"ApPlE", ThirdAnswer::Right},
                      ThirdAnswer{"", ThirdAnswer::Nothing}, ThirdAnswer{" apple", ThirdAnswer::Nothing},
                      ThirdAnswer{"apple ", ThirdAnswer::Nothing}, ThirdAnswer{"appl", ThirdAnswer::Nothing},
                      ThirdAnswer{"apples", ThirdAnswer::Nothing},
                      ThirdAnswer{"appl\xF0\x9F\x8D\x8E", ThirdAnswer::Nothing},  // 4 + 2 units
                      ThirdAnswer{"grape", ThirdAnswer::Failure}, ThirdAnswer{"PEACH", ThirdAnswer::Failure},
                      ThirdAnswer{"\xC3\x84PPLE", ThirdAnswer::Failure},         // äpple
                      ThirdAnswer{"app\xF0\x9F\x8D\x8E", ThirdAnswer::Failure},  // 3 + 2 units
                      ThirdAnswer{"appl\xFF", ThirdAnswer::Failure}));           // a bad byte is one unit

// Unlike the button question, a right answer here does switch off the failure clip. It takes the
// place of Tape1Scene3 in the trace, which went off at the first wrong word.
TEST_F(Episode1, WrongThenRightInTheThirdQuestionDeactivatesTheFailure) {
    ToThirdQuestion();
    Type("Tape1Scene3Input", "lemon");
    PlayOut("Tape1Scene3Falied1");
    Type("Tape1Scene3Input", "melon");
    TakeTrace();
    Type("Tape1Scene3Input", "Apple");
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape1Scene3Input", "off Tape1Scene3Falied1", "on Tape1End", "play Tape1End"}));
    // Two wrong words came before, yet only the right one is logged.
    EXPECT_EQ(InfoLines(), Lines{"apple"});
}

}  // namespace
}  // namespace tp::testing
