// What an episode keeps open: the clip that plays and those that can follow it, so a scene of
// 1080p clips holds two or three decoders rather than all of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/video/VideoPlayer.h"
#include "tests/game/EpisodeFixture.h"

namespace tp::testing {
namespace {

using Names = std::set<std::string>;

// Writes its clip's name into the open set when made and takes it out when destroyed, so the set
// shows which sources are alive. A set holds a name once, which fits these layouts, where one
// player uses each clip.
class CountedSource : public video::ClipSource {
public:
    CountedSource(std::shared_ptr<Names> open, std::shared_ptr<Names> cued, std::string name,
                  double length)
        : open_(std::move(open)), cued_(std::move(cued)), name_(std::move(name)), length_(length) {
        open_->insert(name_);
    }
    ~CountedSource() override { open_->erase(name_); }
    double length() const override { return length_; }
    void Cue() override { cued_->insert(name_); }
    // A rewind cancels the cue; playing alone does not, so a cued clip keeps its name in the set
    // while it plays.
    void Rewind() override { cued_->erase(name_); }

private:
    std::shared_ptr<Names> open_;
    std::shared_ptr<Names> cued_;
    std::string name_;
    double length_;
};

class CountedBackend : public video::ClipBackend {
public:
    // The sets are shared, not referenced, because the test's members are destroyed before the
    // engine in its base class, whose players may still hold sources that write to them.
    CountedBackend(std::shared_ptr<Names> open, std::shared_ptr<Names> cued)
        : open_(std::move(open)), cued_(std::move(cued)) {}
    std::unique_ptr<video::ClipSource> Open(const std::string& path, double lengthHint,
                                            std::string&) override {
        // The stem turns a path ending in Tape1End.mp4 into Tape1End, the name the tests list. The
        // hint is taken as the length, so no file is read.
        return std::make_unique<CountedSource>(
            open_, cued_, std::filesystem::path(path).stem().string(), lengthHint);
    }

private:
    std::shared_ptr<Names> open_;
    std::shared_ptr<Names> cued_;
};

const EpisodeLayout kEpisode1{
    "Episode1Manager",
    {{"inputText", "ReadStringInput"}, {"Tape1Scene3Input", "ReadTape1Scene3Input"}},
    {{"buttons", "Tape1Scene2RightAnswer", "Tape1Scene2WrangAnswer"}},
    {"Tape1Scene1", "Tape1Scene2", "Tape1Scene3", "Tape1Scene2Failed2", "Tape1Scene3Falied1",
     "Tape1End"}};

class EpisodeOpening : public EpisodeFixture {
protected:
    // The episode loaded again with clips that open: the fixture's own load plays none.
    void LoadWithClips(const EpisodeLayout& layout) {
        Load(layout);
        // Load brings the scene up without this backend; the second load of scene 0 makes new
        // players, which open their clips through it.
        video::InstallVideo(engine, content.root(), std::make_shared<CountedBackend>(open, cued));
        engine.LoadScene(0);
        Frame();
    }
    std::shared_ptr<Names> open = std::make_shared<Names>();
    std::shared_ptr<Names> cued = std::make_shared<Names>();  // since their last rewind
};

TEST_F(EpisodeOpening, EpisodeOneKeepsOpenWhatPlaysAndWhatCanFollowIt) {
    LoadWithClips(kEpisode1);
    // Tape1Scene1 plays and only Tape1Scene2 can follow, since a wrong text at the first question
    // has no clip of its own.
    EXPECT_EQ(*open, (Names{"Tape1Scene1", "Tape1Scene2"}));
    PlayOut("Tape1Scene1");
    Type("inputText", "yes");
    EXPECT_EQ(*open, (Names{"Tape1Scene1", "Tape1Scene2", "Tape1Scene2Failed2", "Tape1Scene3"}))
        << "the clip switched off closes a step later, once rewound";
    PlayOut("Tape1Scene2");
    Press("buttons/WrongAnswer");
    // The failure clip plays, Tape1Scene3 stays open because the right answer can still come, and
    // Tape1Scene2 is the one just switched off. Tape1Scene1, listed a step earlier, has closed.
    EXPECT_EQ(*open, (Names{"Tape1Scene2", "Tape1Scene2Failed2", "Tape1Scene3"}));
    PlayOut("Tape1Scene2Failed2");
    Press("buttons/RightAnswer");
    // Tape1Scene3 now plays, so both of its outcomes are open, and only the failure clip just left
    // lingers.
    EXPECT_EQ(*open,
              (Names{"Tape1Scene2Failed2", "Tape1Scene3", "Tape1Scene3Falied1", "Tape1End"}));
    PlayOut("Tape1Scene3");
    Type("Tape1Scene3Input", "grape");
    EXPECT_EQ(*open, (Names{"Tape1Scene3", "Tape1Scene3Falied1", "Tape1End"}));
    PlayOut("Tape1Scene3Falied1");
    Type("Tape1Scene3Input", "apple");
    // No clip follows Tape1End, so the set shrinks to it and the clip just switched off.
    EXPECT_EQ(*open, (Names{"Tape1Scene3Falied1", "Tape1End"}));
    PlayOut("Tape1End");
}

// The clips that can follow the one playing are cued before it ends (the fixture's clips are
// shorter than the lead, so at once), so that the one chosen has its next picture ready.
TEST_F(EpisodeOpening, WhatCanFollowAClipIsCuedBeforeItEnds) {
    LoadWithClips(kEpisode1);
    Frame();
    // Tape1Scene1 is not in the set: it plays from the load and follows no other clip.
    EXPECT_EQ(*cued, (Names{"Tape1Scene2"}));
    PlayOut("Tape1Scene1");
    Type("inputText", "yes");
    Frame();
    EXPECT_EQ(*cued, (Names{"Tape1Scene2", "Tape1Scene2Failed2", "Tape1Scene3"}))
        << "the right and the wrong answer's clips";
}

struct FirstStep {
    EpisodeLayout layout;
    Names open;  // at the episode's load
};

class EpisodeFirstStep : public EpisodeOpening, public ::testing::WithParamInterface<FirstStep> {};

TEST_P(EpisodeFirstStep, OpensWithTheFirstClipAndWhatItsQuestionLeadsTo) {
    LoadWithClips(GetParam().layout);
    EXPECT_EQ(*open, GetParam().open);
}

// Each of these episodes opens three clips, the first and one for either button of its first
// question, where episode 1 opens two.
INSTANTIATE_TEST_SUITE_P(
    Episodes, EpisodeFirstStep,
    ::testing::Values(
        FirstStep{
            {"Episode2Manager",
             {{"Tape2Scene2Input", "Tape2Scene2InputText"}},
             {{"Tape2Scene1Options", "Tape2Scene1RightAnswer", "Tape2Scene1WrangAnswer"}},
             {"Tape2Scene1", "Tape2Scene1Failed1", "Tape2Scene2", "Tape2Scene2Faile2", "Tape2End"}},
            {"Tape2Scene1", "Tape2Scene1Failed1", "Tape2Scene2"}},
        FirstStep{{"Episode3Manager",
                   {},
                   {{"Tape3Scene1Options", "Tape3Scene1RightAnswer", "Tape3Scene1WrangAnswer"},
                    {"Tape3Scene2Options", "Tape3Scene2RightAnswer", "Tape3Scene2WrangAnswer"}},
                   {"Tape3Scene1", "Tape3Scene1Failure", "Tape3Scene2", "Tape3Scene2Failure",
                    "Tape3End"}},
                  {"Tape3Scene1", "Tape3Scene1Failure", "Tape3Scene2"}}));

}  // namespace
}  // namespace tp::testing
