// The object model: lifecycle order, activation, handles, look-up and destruction.

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/engine/TestTypes.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Plays small JSON scenes through the engine frame by frame and checks the callbacks that Recorder
// components write to one shared journal. A test starts a scene, acts on its objects or steps
// frames, then calls Take, which empties the journal so that the next comparison covers only what
// came after. The journal is reached without an instance, so the constructor clears it, or entries
// of an earlier test would leak in. Later tests turn to look-up, startup hooks and the
// process-wide type registry.
class Lifecycle : public EngineFixture {
protected:
    Lifecycle() {
        RegisterTestTypes();
        Recorder::Journal().clear();
    }
    // The swap leaves the journal empty for the next call. Only equal neighbours collapse:
    // a:update, a:update becomes one entry, but a:update, b:update, a:update stays three.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Recorder::Journal());
        // Updates repeat every frame; keep one of each run for readability.
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }
};

const char* kTwo = R"({"name": "s", "objects": [
  {"name": "A", "components": [{"type": "Recorder", "label": "a"}],
   "children": [{"name": "B", "active": false, "components": [{"type": "Recorder", "label": "b"}]}]}
]})";

TEST_F(Lifecycle, WakeEnableThenStartInALaterFrameThenUpdate) {
    Start({kTwo});
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:wake", "a:enable"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update"}));
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivationAndDisableWhenHidden) {
    Start({kTwo});
    Take();
    GameObject* b = Obj("A/B");
    b->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:wake", "b:enable"}));
    b->SetActive(false);
    b->SetActive(true);
    // Hiding and showing again gives no second b:wake: waking happens once, enabling each time.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:disable", "b:enable"}));
    Frame();
    auto j = Take();
    // A search rather than a full comparison, since a's own callbacks share the journal.
    EXPECT_NE(std::find(j.begin(), j.end(), "b:start"), j.end());
    // Deactivating the parent disables the child too, without changing its own flag.
    Obj("A")->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable", "b:disable"}));
    EXPECT_TRUE(b->activeSelf());
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(TakeTrace().back(), "off A");
}

TEST_F(Lifecycle, StartWaitsUntilEnabled) {
    Start({kTwo});
    auto* a = Get<Recorder>("A");
    // Disabled before the first frame, so the start that is still due has to be held back.
    a->SetEnabled(false);
    Frames(3);
    auto j = Take();
    EXPECT_EQ(std::find(j.begin(), j.end(), "a:start"), j.end());
    a->SetEnabled(true);
    Frame();
    j = Take();
    EXPECT_NE(std::find(j.begin(), j.end(), "a:start"), j.end());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesTurnNone) {
    Start({kTwo});
    GameObject* a = Obj("A");
    Handle<GameObject> ha(a);
    Handle<Recorder> hb(Obj("A/B")->GetComponent<Recorder>());
    engine.Destroy(a);
    engine.Destroy(a);  // a second request changes nothing
    EXPECT_TRUE(ha);    // still reachable for the rest of the frame
    Take();
    TakeTrace();
    Frame();
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hb);  // children go with it
    EXPECT_EQ(ha.get(), nullptr);
    auto j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:destroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "b:destroy"), 0);  // never woke
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{"destroy A"});
    EXPECT_EQ(Obj("A"), nullptr);
}

TEST_F(Lifecycle, FindSeesActiveObjectsOnlyAndSubclassesCountAsTheirBase) {
    // The inactive X comes first, so Find has to pass over it to reach the active one.
    Start({R"({"name": "s", "objects": [
      {"name": "X", "active": false},
      {"name": "X", "components": [{"type": "LoudRecorder", "label": "x"}]}]})"});
    GameObject* x = engine.Find("X");
    ASSERT_NE(x, nullptr);
    EXPECT_TRUE(x->activeInHierarchy());
    EXPECT_NE(x->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.Find("Nothing"), nullptr);
}

Engine* hookEngine = nullptr;
int hookRuns = 0;
// Begins as true, so a hook that never runs fails the check at the end.
bool hookSawScene = true;

TEST_F(Lifecycle, StartupHooksRunOnceBeforeTheFirstScene) {
    TypeRegistry::Global().AddStartupHook("lifecycle-test", [] {
        // The hook stays in the global registry after this test; the null check keeps it idle for
        // other engines.
        if (hookEngine == nullptr) return;
        ++hookRuns;
        hookSawScene = hookEngine->activeSceneIndex() >= 0;
    });
    hookEngine = &engine;
    Start({kTwo});
    Frames(2);
    // Cleared before the fixture's engine goes away, or a later run of the hook would use a dead
    // pointer.
    hookEngine = nullptr;
    EXPECT_EQ(hookRuns, 1);
    EXPECT_FALSE(hookSawScene);
}

}  // namespace
}  // namespace tp::testing

namespace tp::testing {
namespace {

TEST(Registry, RegisteringATypeAgainChangesNothing) {
    RegisterTestTypes();
    const TypeInfo* t = TypeRegistry::Global().Find("Recorder");
    ASSERT_NE(t, nullptr);
    size_t fields = t->fields.size(), ops = t->ops.size();
    RegisterTestTypes();
    EXPECT_EQ(t->fields.size(), fields);
    EXPECT_EQ(t->ops.size(), ops);
}

}  // namespace
}  // namespace tp::testing
