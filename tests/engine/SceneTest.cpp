// Scenes by build index, persistent objects, and templates.

#include <gtest/gtest.h>

#include "tests/engine/TestTypes.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Checks how scenes replace each other by build index, what outlives the change, and how paths in
// the files become references to live objects. The position of a text in the list given to Start
// is its build index, and the run begins with index 0. LoadScene only makes a request, which the
// next Frame carries out, so tests look both before and after that step. Templates are loaded
// through engine.assets() and copied into the scene by Instantiate. The constructor empties the
// journal that Recorder components share across tests.
class Scenes : public EngineFixture {
protected:
    Scenes() {
        RegisterTestTypes();
        Recorder::Journal().clear();
    }
};

// One object marked persistent and one not, so a single load shows both outcomes.
const char* kFirst = R"({"name": "first", "objects": [
  {"name": "Keeper", "persistent": true, "components": [{"type": "Recorder", "label": "keep"}]},
  {"name": "Local", "components": [{"type": "Recorder", "label": "local"}]}]})";
const char* kSecond = R"({"name": "second", "objects": [{"name": "Two"}]})";
const char* kThird = R"({"name": "third", "objects": [{"name": "Three"}]})";

TEST_F(Scenes, LoadReplacesTheSceneAtTheNextFrameAndKeepsPersistentObjects) {
    Start({kFirst, kSecond, kThird});
    // A handle can still be asked after its object is gone, when a plain pointer would dangle.
    Handle<GameObject> local(Obj("Local"));
    engine.LoadScene(1);
    EXPECT_EQ(engine.activeSceneIndex(), 0);  // not before the next frame
    EXPECT_TRUE(local);
    TakeTrace();
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_FALSE(local);
    EXPECT_NE(Obj("Keeper"), nullptr);
    EXPECT_NE(Obj("Two"), nullptr);
    // The change of scene is traced as one line, with none for the destroyed Local.
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{"scene 1 second"});
}

TEST_F(Scenes, TwoLoadsInOneFrameLoadOnlyTheLastOnce) {
    Start({kFirst, kSecond, kThird});
    long loads = engine.sceneLoadCount();
    engine.LoadScene(1);
    engine.LoadScene(2);
    // The second frame would reveal a first request that was queued instead of replaced.
    Frames(2);
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    EXPECT_EQ(engine.activeSceneIndex(), 2);
    EXPECT_EQ(Obj("Two"), nullptr);
}

TEST_F(Scenes, ABadIndexIsAnErrorLineAndNoLoad) {
    Start({kFirst, kSecond});
    engine.LoadScene(7);
    engine.LoadScene(-1);
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "LoadScene: no scene has build index 7 (the build order holds 2)"));
    // One line for each bad index: 7 is past the last scene, which is 1, and -1 is below the
    // first.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Scenes, SceneReferencesResolveToObjectsAndComponents) {
    // The same path fills two kinds of field: other takes the object, peer the Recorder on it. A
    // also names an object that comes later in the file, so references can only be resolved once
    // the objects exist.
    Start({R"({"name": "s", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "other": "B/C", "peer": "B/C"}]},
      {"name": "B", "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}]})"});
    auto* a = Get<Recorder>("A");
    EXPECT_EQ(a->other.get(), Obj("B/C"));
    ASSERT_TRUE(a->peer);
    EXPECT_EQ(a->peer->label, "c");
}

// Siblings may share a name: a path tries each of them in order, in scenes and templates.
TEST_F(Scenes, APathThroughSiblingsOfOneNameFindsTheFirstThatHoldsTheRest) {
    // Paths in a template start below its root, so D/E does not mention T.
    content.Write("templates/twins.json", R"({"name": "T", "components": [
        {"type": "Recorder", "other": "D/E"}],
      "children": [{"name": "D"}, {"name": "D", "children": [{"name": "E"}]}]})");
    Start({R"({"name": "s", "objects": [
      {"name": "A", "components": [{"type": "Recorder", "other": "B/C", "peer": "B"}]},
      {"name": "B", "components": [{"type": "Recorder", "label": "first"}]},
      {"name": "B", "children": [{"name": "C"}]}]})"});
    auto* a = Get<Recorder>("A");
    ASSERT_NE(a->other.get(), nullptr);
    // The roots are A, B, B. The first B has no child C, so the search has to go on to the one at
    // index 2.
    EXPECT_EQ(a->other->parent(), engine.sceneRoots()[2].get());
    ASSERT_TRUE(a->peer);
    // The path B is complete at the first B, so here the search stops there.
    EXPECT_EQ(a->peer->label, "first");
    std::vector<LoadProblem> problems;
    TemplateRef t = engine.assets().LoadTemplate("templates/twins.json", problems);
    ASSERT_TRUE(t) << (problems.empty() ? "" : problems[0].Format());
    GameObject* clone = engine.Instantiate(t, nullptr);
    ASSERT_NE(clone, nullptr);
    auto* r = clone->GetComponent<Recorder>();
    ASSERT_NE(r->other.get(), nullptr);
    EXPECT_EQ(r->other->parent(), clone->children()[1].get());
}

TEST_F(Scenes, TemplateReferencesPointAtTheCloneAfterInstantiation) {
    content.Write("templates/pair.json", R"({"name": "Pair", "components": [
        {"type": "Recorder", "label": "root", "other": "Inner", "peer": "Inner"}],
      "children": [{"name": "Inner", "components": [{"type": "Recorder", "label": "inner"}]}]})");
    Start({R"({"name": "s", "objects": [{"name": "Parent"}]})"});
    std::vector<LoadProblem> problems;
    TemplateRef t = engine.assets().LoadTemplate("templates/pair.json", problems);
    ASSERT_TRUE(t) << (problems.empty() ? "" : problems[0].Format());
    // Cleared so that the first entry below comes from the first clone.
    Recorder::Journal().clear();
    TakeTrace();
    GameObject* first = engine.Instantiate(t, Obj("Parent"));
    GameObject* second = engine.Instantiate(t, Obj("Parent"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both clones woke during creation, each pointing at its own inner object.
    EXPECT_EQ(Recorder::Journal().front(), "root:wake");
    // A reference left pointing into the template, or shared by the clones, would fail one of
    // these two checks.
    EXPECT_EQ(first->GetComponent<Recorder>()->other.get(), first->FindChild("Inner"));
    EXPECT_EQ(second->GetComponent<Recorder>()->peer.get(),
              second->FindChild("Inner")->GetComponent<Recorder>());
    EXPECT_EQ(first->parent(), Obj("Parent"));
    // One line for each Instantiate, with none for the child Inner.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"new Parent/Pair", "new Parent/Pair"}));
}

}  // namespace
}  // namespace tp::testing
