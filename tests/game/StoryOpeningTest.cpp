// What a story keeps open: the clip that plays and those that can follow it, each opened
// before it can be asked to play; the rest are closed a step after they stop being wanted.
// A scene without a story opens every clip at its load.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "game/StoryController.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// The clips a backend has open now, by file stem, and how often each was rewound.
struct ClipLedger {
    std::set<std::string> open;
    std::map<std::string, int> rewinds;
};

class LedgerSource : public video::ClipSource {
public:
    LedgerSource(std::shared_ptr<ClipLedger> ledger, std::string name, double length)
        : ledger_(std::move(ledger)), name_(std::move(name)), length_(length) {
        ledger_->open.insert(name_);
    }
    ~LedgerSource() override { ledger_->open.erase(name_); }
    double length() const override { return length_; }
    void Rewind() override { ++ledger_->rewinds[name_]; }

private:
    std::shared_ptr<ClipLedger> ledger_;
    std::string name_;
    double length_;
};

class LedgerBackend : public video::ClipBackend {
public:
    explicit LedgerBackend(std::shared_ptr<ClipLedger> ledger) : ledger_(std::move(ledger)) {}
    std::unique_ptr<video::ClipSource> Open(const std::string& path, double lengthHint,
                                            std::string&) override {
        return std::make_unique<LedgerSource>(ledger_, std::filesystem::path(path).stem().string(),
                                              lengthHint);
    }

private:
    std::shared_ptr<ClipLedger> ledger_;
};

std::string Clip(const std::string& name, bool first) {
    return R"({"name": ")" + name + R"(", "active": )" + (first ? "true" : "false") +
           R"(, "components": [{"type": "VideoPlayer", "clip": ")" + name +
           R"(.mp4", "length": 1)" + (first ? R"(, "playOnAwake": true)" : "") + "}]}";
}

// A asks a button question (B on, F its failure), B a typed one (E on, G its failure), E hands
// back; H is never played.
std::string StoryScene(bool withStory) {
    std::string objects;
    for (const char* name : {"A", "F", "B", "G", "E", "H"})
        objects += Clip(name, name == std::string("A")) + ",";
    objects += R"({"name": "Canvas", "children": [
      {"name": "Pick", "active": false, "children": [
        {"name": "Right", "components": [{"type": "Button"}]},
        {"name": "Wrong", "components": [{"type": "Button"}]}]},
      {"name": "Word", "active": false, "children": [
        {"name": "Field", "components": [{"type": "InputField"}]}]}]})";
    if (withStory)
        objects += R"(, {"name": "Story", "components": [{"type": "StoryController",
      "clips": [
        {"clip": "A", "end": {"ask": "Canvas/Pick"}},
        {"clip": "F"},
        {"clip": "B", "end": {"ask": "Canvas/Word"}},
        {"clip": "G"},
        {"clip": "E", "end": {"handBack": 1}},
        {"clip": "H", "end": {"handBack": 1}}],
      "questions": [
        {"panel": "Canvas/Pick", "buttons": [
          {"button": "Canvas/Pick/Right", "play": "B"},
          {"button": "Canvas/Pick/Wrong", "fail": "F"}]},
        {"panel": "Canvas/Word", "typed": {"field": "Canvas/Word/Field", "letters": 3,
          "accept": [{"text": "key", "play": "E"}], "otherwise": {"fail": "G"}}}]}]})";
    return R"({"name": "tale", "objects": [)" + objects + "]}";
}

class StoryOpening : public EngineFixture {
protected:
    void Load(bool withStory) {
        std::vector<LoadProblem> problems;
        ASSERT_TRUE(runner::SetUpEngine(engine, options, problems));
        video::InstallVideo(engine, content.root(), std::make_shared<LedgerBackend>(ledger));
        content.Write("scenes/tale.json", StoryScene(withStory));
        content.Write("scenes/menu.json", R"({"name": "menu", "objects": []})");
        content.Write("build-order.json",
                      R"({"scenes": ["scenes/tale.json", "scenes/menu.json"]})");
        ASSERT_TRUE(engine.OpenBuildOrder("build-order.json", problems))
            << (problems.empty() ? "" : problems[0].Format());
        engine.Boot();
        Frame();
    }
    void Click(const std::string& path) { Get<ui::Button>(path)->Click(); }
    void Type(const std::string& text) { Get<ui::InputField>("Word/Field")->onEndEdit.Raise(text); }
    bool Open(const std::string& clip) {
        return Get<video::VideoPlayer>(clip)->source() != nullptr;
    }
    std::set<std::string> OpenNow() const { return ledger->open; }

    std::shared_ptr<ClipLedger> ledger = std::make_shared<ClipLedger>();
};

using Names = std::set<std::string>;

TEST_F(StoryOpening, KeepsOpenWhatPlaysAndWhatCanFollowIt) {
    Load(true);
    EXPECT_EQ(OpenNow(), (Names{"A", "B", "F"}));
    Seconds(1.1);  // A ends and asks
    Click("Pick/Wrong");
    Seconds(0.5);  // F plays; the question is still open, so B stays open
    EXPECT_EQ(OpenNow(), (Names{"A", "B", "F"}));
    Click("Pick/Right");
    EXPECT_EQ(OpenNow(), (Names{"B", "E", "F", "G"}));  // A, let go a step before, is closed
    Seconds(1.1);
    Type("abc");  // the wrong word: G plays, the question stays open
    EXPECT_EQ(OpenNow(), (Names{"B", "E", "G"}));
    Seconds(0.2);
    Type("key");  // B, let go a step before, is closed; G still plays
    EXPECT_EQ(OpenNow(), (Names{"E", "G"}));
    Seconds(1.1);  // E hands back
    EXPECT_FALSE(ledger->open.count("H"));
}

TEST_F(StoryOpening, OnlyAWordTheGateTurnsDownIsRefused) {
    Load(true);
    Seconds(1.1);
    Click("Pick/Right");
    Seconds(1.1);  // B ends and asks for the word
    auto* field = Get<ui::InputField>("Word/Field");
    for (const auto& [text, refused] :
         {std::pair{"ab", true}, {"abc", false}, {"keys", true}, {"key", false}}) {
        field->SetText(text);
        field->EndEdit();
        EXPECT_EQ(field->refused(), refused) << text;
    }
}

TEST_F(StoryOpening, AClipClosedOpensAgainWhenItCanPlayNext) {
    Load(true);
    Seconds(1.1);
    Click("Pick/Wrong");
    Click("Pick/Right");
    ASSERT_FALSE(Open("A"));
    Seconds(1.1);
    Type("abc");
    ASSERT_FALSE(Open("F"));
    // A wrong word again: G plays again from its start, and stays open with the question.
    Seconds(1.1);
    Type("xyz");
    EXPECT_TRUE(Open("G"));
    EXPECT_TRUE(Get<video::VideoPlayer>("G")->isPlaying());
    EXPECT_TRUE(Open("E"));
}

TEST_F(StoryOpening, ASceneWithoutAStoryOpensEveryClipAtItsLoad) {
    Load(false);
    EXPECT_EQ(OpenNow(), (Names{"A", "B", "E", "F", "G", "H"}));
}

// An ended clip switched off goes back to its start then, giving back what playing took, and
// plays from there with no second rewind.
TEST_F(StoryOpening, AnEndedClipSwitchedOffRewindsOnce) {
    Load(false);
    Seconds(1.1);
    ASSERT_TRUE(Get<video::VideoPlayer>("A")->ended());
    Obj("A")->SetActive(false);
    EXPECT_EQ(ledger->rewinds["A"], 1);
    Obj("A")->SetActive(true);
    Get<video::VideoPlayer>("A")->Play();
    EXPECT_EQ(ledger->rewinds["A"], 1);
    EXPECT_TRUE(Get<video::VideoPlayer>("A")->isPlaying());
}

}  // namespace
}  // namespace tp::testing
