// Episode 2 through its transition table: a button question, a typed four-letter answer,
// and the hand-back to the menu.

#include <gtest/gtest.h>

#include "game/Episode2Manager.h"
#include "tests/game/EpisodeFixture.h"

namespace tp::testing {
namespace {

// EpisodeFixture::Load uses each panel and clip name both for a scene object and for the
// controller field that refers to it, so spellings such as Faile2 have to stay as Episode2Manager
// has them, and so do operation names such as Tape2Scene1WrangAnswer.
const EpisodeLayout kEpisode2{
    "Episode2Manager",
    {{"Tape2Scene2Input", "Tape2Scene2InputText"}},
    {{"Tape2Scene1Options", "Tape2Scene1RightAnswer", "Tape2Scene1WrangAnswer"}},
    {"Tape2Scene1", "Tape2Scene1Failed1", "Tape2Scene2", "Tape2Scene2Faile2", "Tape2End"}};

class Episode2 : public EpisodeFixture {
protected:
    void SetUp() override { Load(kEpisode2); }
    // Ends with Tape2Scene2 played out, its input panel on and the trace emptied, so a test's next
    // TakeTrace holds only what its own answer caused.
    void ToSecondQuestion() {
        PlayOut("Tape2Scene1");
        Press("Tape2Scene1Options/RightAnswer");
        PlayOut("Tape2Scene2");
        TakeTrace();
    }
};

TEST_F(Episode2, EveryRightAnswerLeadsOnToTheMenu) {
    // The clip line precedes the scene line because the first clip starts on awake, while the
    // scene is still loading.
    EXPECT_EQ(TakeTrace(), (Lines{"play Tape2Scene1", "scene 0 episode"}));
    Frame();  // the controller starts
    // Starting hides both panels, but they are loaded inactive, and switching off what is already
    // off leaves no line.
    EXPECT_EQ(TakeTrace(), Lines{});

    PlayOut("Tape2Scene1");  // T1
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape2Scene1", "on Tape2Scene1Options"}));
    Press("Tape2Scene1Options/RightAnswer");  // T2
    EXPECT_EQ(TakeTrace(),
              (Lines{"off Tape2Scene1Options", "off Tape2Scene1", "on Tape2Scene2", "play Tape2Scene2"}));

    PlayOut("Tape2Scene2");  // T4
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape2Scene2", "on Tape2Scene2Input"}));
    Type("Tape2Scene2Input", "Meat");  // T6
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape2Scene2Input", "off Tape2Scene2", "on Tape2End", "play Tape2End"}));
    EXPECT_EQ(InfoLines(), Lines{"meat"});

    PlayOut("Tape2End");  // T8, with no ad manager in this scene
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(TakeTrace(),
              (Lines{"end Tape2End", "warn no ad manager is live: the interstitial is skipped",
                     "scene 1 menu"}));

    engine.LoadScene(0);
    Frames(2);
    EXPECT_TRUE(Clip("Tape2Scene1")->isPlaying());
    EXPECT_FALSE(Active("Tape2Scene1Options") || Active("Tape2Scene2") || Active("Tape2End"));
}

TEST_F(Episode2, StartHidesBothPanels) {
    for (const char* panel : {"Tape2Scene1Options", "Tape2Scene2Input"}) Obj(panel)->SetActive(true);
    TakeTrace();
    Frame();
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape2Scene2Input", "off Tape2Scene1Options"}));
}

TEST_F(Episode2, WrongButtonPlaysTheFailureAndKeepsTheQuestionOpen) {
    PlayOut("Tape2Scene1");
    TakeTrace();
    Press("Tape2Scene1Options/WrongAnswer");  // T3
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape2Scene1", "on Tape2Scene1Failed1", "play Tape2Scene1Failed1"}));
    EXPECT_TRUE(Active("Tape2Scene1Options"));

    // The failure clip is already on and playing, so a second press changes nothing and leaves no
    // trace.
    Press("Tape2Scene1Options/WrongAnswer");
    EXPECT_EQ(TakeTrace(), Lines{});
    PlayOut("Tape2Scene1Failed1");  // T9: no handler
    EXPECT_EQ(TakeTrace(), Lines{"end Tape2Scene1Failed1"});
    // Once the clip has ended, the same press starts it again; only a play line appears because
    // its object is still on.
    Press("Tape2Scene1Options/WrongAnswer");
    EXPECT_EQ(TakeTrace(), Lines{"play Tape2Scene1Failed1"});

    Press("Tape2Scene1Options/RightAnswer");  // while the failure still plays
    // There is no off line for Tape2Scene1, which the wrong answer already switched off, and the
    // failure clip is left on beside the next scene.
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape2Scene1Options", "on Tape2Scene2", "play Tape2Scene2"}));
    EXPECT_TRUE(Active("Tape2Scene1Failed1"));
    EXPECT_TRUE(Clip("Tape2Scene1Failed1")->isPlaying());
}

TEST_F(Episode2, RightAnswerGivenAgainRepeatsItsActions) {
    ToSecondQuestion();
    // Called directly because the first right answer hid the button's panel. Tape2Scene2 has
    // played out by now, so it can start again; the on and off steps find nothing to change.
    Controller<Episode2Manager>()->Tape2Scene1RightAnswer();
    EXPECT_EQ(TakeTrace(), Lines{"play Tape2Scene2"});
    EXPECT_FALSE(Active("Tape2Scene1Options"));
}

struct SecondAnswer {
    const char* text;
    // Nothing means the text is not four UTF-16 units long and is refused, Failure that it has
    // four units but is another word, Right that it is meat whatever its letter case.
    enum { Nothing, Failure, Right } outcome;
};

// Going through std::string prints the text quoted and escaped, so spaces at either end and bad
// bytes stay visible.
void PrintTo(const SecondAnswer& a, std::ostream* os) { *os << ::testing::PrintToString(std::string(a.text)); }

class Episode2SecondQuestion : public Episode2, public ::testing::WithParamInterface<SecondAnswer> {};

TEST_P(Episode2SecondQuestion, OnlyFourUnitsCount) {
    ToSecondQuestion();
    const SecondAnswer& a = GetParam();
    Type("Tape2Scene2Input", a.text);
    const Lines trace = TakeTrace();
    switch (a.outcome) {
        case SecondAnswer::Nothing:
            EXPECT_EQ(trace, Lines{});
            break;
        case SecondAnswer::Failure:
            EXPECT_EQ(trace, (Lines{"off Tape2Scene2", "on Tape2Scene2Faile2", "play Tape2Scene2Faile2"}));
            break;
        case SecondAnswer::Right:
            EXPECT_EQ(trace, (Lines{"off Tape2Scene2Input", "off Tape2Scene2", "on Tape2End", "play Tape2End"}));
            break;
    }
    EXPECT_EQ(Active("Tape2Scene2Input"), a.outcome != SecondAnswer::Right);
    EXPECT_EQ(FieldText("Tape2Scene2Input"), a.text) << "the field keeps the text";
    EXPECT_EQ(Refused("Tape2Scene2Input"), a.outcome == SecondAnswer::Nothing);
    EXPECT_EQ(InfoLines(), a.outcome == SecondAnswer::Right ? Lines{"meat"} : Lines{});
}

// Length is counted in UTF-16 units, not bytes or characters. The picture character is a surrogate
// pair: after mea it makes 3 + 2 = 5 and is refused, after me it makes 2 + 2 = 4 and is judged.
// The Greek word has eight bytes but four units. Spaces are not trimmed, so they count too.
INSTANTIATE_TEST_SUITE_P(
    Answers, Episode2SecondQuestion,
    ::testing::Values(SecondAnswer{"meat", SecondAnswer::Right}, SecondAnswer{"MEAT", SecondAnswer::Right},
                      SecondAnswer{"", SecondAnswer::Nothing}, SecondAnswer{" meat", SecondAnswer::Nothing},
                      SecondAnswer{"meat ", SecondAnswer::Nothing}, SecondAnswer{"mea", SecondAnswer::Nothing},
                      SecondAnswer{"meats", SecondAnswer::Nothing},
                      SecondAnswer{"mea\xF0\x9F\x8D\x96", SecondAnswer::Nothing},  // 3 + 2 units
                      SecondAnswer{"fish", SecondAnswer::Failure}, SecondAnswer{"Bone", SecondAnswer::Failure},
                      SecondAnswer{"\xCE\x9C\xCE\x95\xCE\x91\xCE\xA4", SecondAnswer::Failure},  // Greek capitals
                      SecondAnswer{"me\xF0\x9F\x8D\x96", SecondAnswer::Failure},                 // 2 + 2 units
                      SecondAnswer{"me\xFF\xFE", SecondAnswer::Failure}));                       // two bad bytes

TEST_F(Episode2, WrongThenRightInTheSecondQuestionDeactivatesTheFailure) {
    ToSecondQuestion();
    Type("Tape2Scene2Input", "corn");
    PlayOut("Tape2Scene2Faile2");
    Type("Tape2Scene2Input", "rice");
    TakeTrace();
    Type("Tape2Scene2Input", "mEAT");
    // The failure clip is switched off here, unlike in the first question; Tape2Scene2 has no off
    // line because the first wrong word already hid it.
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape2Scene2Input", "off Tape2Scene2Faile2", "on Tape2End", "play Tape2End"}));
    EXPECT_EQ(InfoLines(), Lines{"meat"});
}

}  // namespace
}  // namespace tp::testing
