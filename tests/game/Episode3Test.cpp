// Episode 3 through its transition table: two button questions and the hand-back to the menu.

#include <gtest/gtest.h>

#include "game/Episode3Manager.h"
#include "tests/game/EpisodeFixture.h"

namespace tp::testing {
namespace {

// The empty list is for text panels: both questions here are answered with buttons. The first clip
// plays on awake and the other four wait, inactive, for the controller.
const EpisodeLayout kEpisode3{
    "Episode3Manager",
    {},
    {{"Tape3Scene1Options", "Tape3Scene1RightAnswer", "Tape3Scene1WrangAnswer"},
     {"Tape3Scene2Options", "Tape3Scene2RightAnswer", "Tape3Scene2WrangAnswer"}},
    {"Tape3Scene1", "Tape3Scene1Failure", "Tape3Scene2", "Tape3Scene2Failure", "Tape3End"}};

class Episode3 : public EpisodeFixture {
protected:
    void SetUp() override { Load(kEpisode3); }
};

TEST_F(Episode3, EveryRightAnswerLeadsOnToTheMenu) {
    EXPECT_EQ(TakeTrace(), (Lines{"play Tape3Scene1", "scene 0 episode"}));
    Frame();  // the controller starts
    EXPECT_EQ(TakeTrace(), Lines{});

    PlayOut("Tape3Scene1");  // T1
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape3Scene1", "on Tape3Scene1Options"}));
    Press("Tape3Scene1Options/RightAnswer");  // T2
    EXPECT_EQ(TakeTrace(),
              (Lines{"off Tape3Scene1Options", "off Tape3Scene1", "on Tape3Scene2", "play Tape3Scene2"}));

    PlayOut("Tape3Scene2");  // T4
    EXPECT_EQ(TakeTrace(), (Lines{"end Tape3Scene2", "on Tape3Scene2Options"}));
    Press("Tape3Scene2Options/RightAnswer");  // T5
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape3Scene2Options", "off Tape3Scene2", "on Tape3End", "play Tape3End"}));
    EXPECT_FALSE(Active("Tape3Scene1Options") || Active("Tape3Scene2Options"))
        << "no answer can interrupt the final clip";

    PlayOut("Tape3End");  // T7, with no ad manager in this scene
    // The end of the clip only asks for the menu; the load takes effect in a later frame, so the
    // scene index is checked after one more.
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(TakeTrace(),
              (Lines{"end Tape3End", "warn no ad manager is live: the interstitial is skipped",
                     "scene 1 menu"}));
    EXPECT_TRUE(InfoLines().empty()) << "episode 3 logs nothing";

    // A second load must not inherit what the first pass switched on.
    engine.LoadScene(0);
    Frames(2);
    EXPECT_TRUE(Clip("Tape3Scene1")->isPlaying());
    EXPECT_FALSE(Active("Tape3Scene1Options") || Active("Tape3Scene2") || Active("Tape3End"));
}

TEST_F(Episode3, StartHidesBothPanels) {
    for (const char* panel : {"Tape3Scene1Options", "Tape3Scene2Options"}) Obj(panel)->SetActive(true);
    TakeTrace();
    Frame();
    EXPECT_EQ(TakeTrace(), (Lines{"off Tape3Scene1Options", "off Tape3Scene2Options"}));
}

// Both questions have the same shape: a story clip, a panel, a failure clip, the next clip.
struct Question {
    const char* story;
    const char* panel;
    const char* failure;
    const char* next;
    // Called through this pointer when the question's panel, and with it the button, is already
    // hidden.
    void (Episode3Manager::*right)();
};

// Names a failing case by its panel; without this, gtest would print the struct as raw bytes.
void PrintTo(const Question& q, std::ostream* os) { *os << q.panel; }

class Episode3Question : public Episode3, public ::testing::WithParamInterface<Question> {
protected:
    // Leaves the story clip ended, the question's panel on and the trace empty. The second
    // question is reached through the right answer to the first. The comparison makes a
    // std::string because == on two char pointers would compare addresses.
    void Reach(const Question& q) {
        if (std::string(q.story) == "Tape3Scene2") {
            PlayOut("Tape3Scene1");
            Press("Tape3Scene1Options/RightAnswer");
        }
        PlayOut(q.story);
        TakeTrace();
    }
    static std::string In(const Question& q, const char* button) { return std::string(q.panel) + "/" + button; }
};

TEST_P(Episode3Question, WrongButtonPlaysTheFailureAndKeepsTheQuestionOpen) {
    const Question& q = GetParam();
    // Copied into strings because the lines below are built with +, which does not join a literal
    // and a char pointer.
    const std::string story = q.story, failure = q.failure, next = q.next, panel = q.panel;
    Reach(q);
    Press(In(q, "WrongAnswer"));
    EXPECT_EQ(TakeTrace(), (Lines{"off " + story, "on " + failure, "play " + failure}));
    EXPECT_TRUE(Active(panel));

    // The failure clip is still playing, so this press leaves no trace; after it has ended, the
    // same press starts it again.
    Press(In(q, "WrongAnswer"));
    EXPECT_EQ(TakeTrace(), Lines{});
    PlayOut(failure);  // T8: no handler
    EXPECT_EQ(TakeTrace(), Lines{"end " + failure});
    Press(In(q, "WrongAnswer"));
    EXPECT_EQ(TakeTrace(), Lines{"play " + failure});

    Press(In(q, "RightAnswer"));  // while the failure still plays
    // No off line for the story clip, which the first wrong answer switched off.
    EXPECT_EQ(TakeTrace(), (Lines{"off " + panel, "on " + next, "play " + next}));
    EXPECT_TRUE(Active(failure)) << "nothing in this episode deactivates a failure clip";
    EXPECT_TRUE(Clip(failure)->isPlaying());
}

TEST_P(Episode3Question, RightAnswerGivenAgainRepeatsItsActions) {
    const Question& q = GetParam();
    Reach(q);
    Press(In(q, "RightAnswer"));
    // The next clip has to end first, or the repeated answer would find it playing and leave no
    // play line. For the second question that clip is Tape3End, and no frame follows, so the
    // episode's controller is still there to call although the menu load has been asked for.
    PlayOut(q.next);
    TakeTrace();
    (Controller<Episode3Manager>()->*q.right)();
    EXPECT_EQ(TakeTrace(), Lines{"play " + std::string(q.next)});
    EXPECT_FALSE(Active(q.panel));
}

INSTANTIATE_TEST_SUITE_P(
    Both, Episode3Question,
    ::testing::Values(Question{"Tape3Scene1", "Tape3Scene1Options", "Tape3Scene1Failure", "Tape3Scene2",
                               &Episode3Manager::Tape3Scene1RightAnswer},
                      Question{"Tape3Scene2", "Tape3Scene2Options", "Tape3Scene2Failure", "Tape3End",
                               &Episode3Manager::Tape3Scene2RightAnswer}));

}  // namespace
}  // namespace tp::testing
