// Frame hooks and scene-loaded hooks: removable by their id, and safe to add or remove from a
// hook while the hooks run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

class Hooks : public EngineFixture {
protected:
    Hooks() { Start({R"({"name": "one", "objects": []})", R"({"name": "two", "objects": []})"}); }
    std::vector<std::string> ran;
};

TEST_F(Hooks, SceneLoadedHooksRunAtEachLoadInOrderUntilRemoved) {
    const int first = engine.AddSceneLoadedHook([this] { ran.push_back("first"); });
    const int second = engine.AddSceneLoadedHook([this] { ran.push_back("second"); });
    EXPECT_NE(first, second);
    engine.LoadScene(1);
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    engine.RemoveSceneLoadedHook(first);
    engine.RemoveSceneLoadedHook(first);  // a second removal changes nothing
    engine.RemoveSceneLoadedHook(12345);
    ran.clear();
    engine.LoadScene(0);
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"second"}));
    Frames(3);  // no load, no hook
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(Hooks, AHookRemovedWhileTheHooksRunRunsNoMoreAndOneAddedRunsFromTheNextFrame) {
    // The captured text is on the heap: a hook freed while it still runs would read freed
    // memory here (the sanitizers catch it).
    int self = 0;
    int later = 0;
    self = engine.AddFrameHook([this, &self, &later, label = std::string(64, 's')] {
        engine.RemoveFrameHook(self);
        engine.RemoveFrameHook(later);
        engine.AddFrameHook([this] { ran.push_back("added"); });
        ran.push_back(label.substr(0, 4));
    });
    later = engine.AddFrameHook([this] { ran.push_back("later"); });
    Frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"ssss"}));
    ran.clear();
    Frames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"added", "added"}));
}

}  // namespace
}  // namespace tp::testing
