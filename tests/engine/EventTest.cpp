// Multicast events: scene-data listeners first, code listeners in order, removal rules.

#include <gtest/gtest.h>

#include "tests/engine/TestTypes.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Raises events of an Emitter and reads the calls from the Recorder's journal or from local
// counters. The scene binds two listeners to `fired` and one to `said`, all aimed at the Recorder
// R; the tests add code listeners to `fired`. The journal is not part of the fixture, so it is
// cleared before the scene starts and again after it, and a test sees only its own calls.
class Events : public EngineFixture {
protected:
    Events() {
        RegisterTestTypes();
        Recorder::Journal().clear();
        Start({R"({"name": "s", "objects": [
          {"name": "R", "components": [{"type": "Recorder", "label": "r"}]},
          {"name": "E", "components": [{"type": "Emitter",
             "fired": [{"target": "R", "op": "Ping"}, {"target": "R", "op": "Say", "arg": "fixed"}],
             "said": [{"target": "R", "op": "Say"}]}]}]})"});
        e = Get<Emitter>("E");
        Recorder::Journal().clear();
    }
    Emitter* e = nullptr;
};

TEST_F(Events, SceneListenersRunFirstThenCodeListenersInOrder) {
    e->fired.AddListener([] { Recorder::Journal().push_back("code1"); });
    e->fired.AddListener([] { Recorder::Journal().push_back("code2"); });
    e->fired.Raise();
    EXPECT_EQ(Recorder::Journal(),
              (std::vector<std::string>{"r:ping", "r:say fixed", "code1", "code2"}));
    Recorder::Journal().clear();
    // `said` binds Say without an arg, so the raised text is passed on, while `fired` sends its
    // own 'fixed'.
    e->said.Raise("apple");
    EXPECT_EQ(Recorder::Journal(), std::vector<std::string>{"r:say apple"});
}

TEST_F(Events, ARaiseCallsTheListenersPresentWhenItBegan) {
    int target = 0;
    std::vector<std::string> calls;
    // The address of `target` only identifies the listener. The first call removes `second` too,
    // but the raise under way still calls it; `late` waits for the next one.
    e->fired.AddListener(&target, "first", [&] {
        calls.push_back("first");
        e->fired.RemoveAllListeners();
        e->fired.AddListener([&] { calls.push_back("late"); });
    });
    e->fired.AddListener(&target, "second", [&] { calls.push_back("second"); });
    e->fired.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    e->fired.Raise();
    EXPECT_EQ(calls, std::vector<std::string>{"late"});
}

TEST_F(Events, RemovalByTargetAndOperationLeavesSceneListeners) {
    int t1 = 0, t2 = 0;
    int n1 = 0, n2 = 0;
    e->fired.AddListener(&t1, "Op", [&] { ++n1; });
    e->fired.AddListener(&t2, "Op", [&] { ++n2; });
    e->fired.RemoveListener(&t1, "Op");
    // Target and name must both match, so this removes nothing.
    e->fired.RemoveListener(&t2, "Other");
    e->fired.Raise();
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 1);
    e->fired.RemoveAllListeners();
    e->fired.Raise();
    EXPECT_EQ(n2, 1);
    EXPECT_EQ(Get<Recorder>("R")->pings, 2);  // scene listeners stay
}

TEST_F(Events, ListenersBoundToADestroyedOwnerAreNotCalled) {
    auto* r = Get<Recorder>("R");
    int n = 0;
    e->fired.AddListener(r, "count", [&] { ++n; });
    engine.Destroy(r->gameObject());
    Frame();
    e->fired.Raise();  // the scene listener's target is gone too
    EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace tp::testing
