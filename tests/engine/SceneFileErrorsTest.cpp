// Broken scene files: each problem names the file, the place and what was expected, and
// nothing starts.

#include <gtest/gtest.h>

#include "platform/engine/FieldCodec.h"
#include "tests/engine/TestTypes.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Opens broken scene and template files and checks the LoadProblem entries that Open returns. A
// table gives each broken text with the place and a fragment of the message to expect, and one
// parameterized test runs each row in a fresh fixture. The place is a line and column while the
// text is still being parsed, and a path such as /objects/0/name once it is JSON. Component types
// must be registered before a scene is opened, since type, field and operation names are looked up
// there. The tests after the table cover template cycles, empty paths, several problems in one
// file and deep nesting.
struct BrokenScene {
    const char* name;
    const char* json;
    const char* where;
    const char* message;
};

const BrokenScene kBroken[] = {
    {"syntax", "{\"name\": \"s\",\n \"objects\": [}", "line 2, column 14", "invalid JSON"},
    {"number beyond a double", R"({"name": "s", "objects": [{"name": "A", "size": 1e400}]})",
     "line 1, column 49", "number overflow parsing '1e400'"},
    {"not an object", "[1, 2]", "/", "expected a scene"},
    {"no objects", R"({"name": "s"})", "/objects", "expected an array of objects"},
    {"unknown scene key", R"({"name": "s", "objects": [], "extra": 1})", "/extra", "unknown key 'extra'"},
    {"nameless object", R"({"name": "s", "objects": [{"active": true}]})", "/objects/0/name",
     "expected the object's name"},
    {"slash in name", R"({"name": "s", "objects": [{"name": "a/b"}]})", "/objects/0/name", "cannot hold '/'"},
    {"active not bool", R"({"name": "s", "objects": [{"name": "A", "active": "yes"}]})",
     "/objects/0/active", "expected true or false, found a string"},
    {"unknown type", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component type 'Nope'"},
    {"abstract type", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Behaviour"}]}]})",
     "/objects/0/components/0/type", "is not a component that can be placed"},
    {"unknown field", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
     "/objects/0/components/0/lable", "Recorder has no field 'lable'"},
    {"wrong field type", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
     "/objects/0/components/0/label", "expected a string, found an integer"},
    {"dangling reference", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "other": "Ghost"}]}]})",
     "/objects/0/components/0/other", "no object at path 'Ghost'"},
    {"reference without the component", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder", "peer": "A/B"}], "children": [{"name": "B"}]}]})",
     "/objects/0/components/0/peer", "the object 'A/B' has no Recorder"},
    {"unknown operation", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Emitter", "fired": [{"target": "A", "op": "Pong"}]}]}]})",
     "/objects/0/components/1/fired/0/op", "no component with an operation named 'Pong'"},
    {"argument the event cannot pass", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Emitter", "fired": [{"target": "A", "op": "Say"}]}]}]})",
     "/objects/0/components/1/fired/0/op", "takes a string but the event passes nothing"},
    {"nested persistent", R"({"name": "s", "objects": [{"name": "A", "children": [{"name": "B", "persistent": true}]}]})",
     "/objects/0/children/0/persistent", "only an object at the top of a scene"},
    {"missing template", R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Holder", "tmpl": "templates/none.json"}]}]})",
     "", "cannot open the file"},
};

// Names the row in a failure instead of dumping the struct's bytes.
void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.name; }

// A component whose one field is a template reference, so a scene that holds it makes the loader
// read a template file as well.
class TemplateHolder : public Component {
public:
    TemplateRef tmpl;
};

class SceneFileErrors : public EngineFixture, public ::testing::WithParamInterface<BrokenScene> {
protected:
    SceneFileErrors() {
        RegisterTestTypes();
        // Runs again for each row against the one global registry, so it relies on a repeated
        // registration changing nothing.
        TypeRegistry::Global().Register<TemplateHolder, Component>("Holder").Field("tmpl", &TemplateHolder::tmpl);
    }
};

TEST_P(SceneFileErrors, NamesTheFileThePlaceAndWhatWasExpected) {
    const BrokenScene& c = GetParam();
    auto problems = Open({c.json});
    // Stops the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(problems.empty()) << c.name;
    const LoadProblem& p = problems.front();
    // An empty place marks the row whose template is missing: the problem then belongs to
    // none.json, not to the scene that refers to it. The first text given to Open is scene0.json.
    EXPECT_NE(p.file.find(c.where[0] == '\0' ? "none.json" : "scene0.json"), std::string::npos) << p.Format();
    EXPECT_EQ(p.where, c.where) << p.Format();
    EXPECT_NE(p.message.find(c.message), std::string::npos) << p.Format();
    // A scene that had been queued in spite of its problems would become active in this frame.
    Frame();
    EXPECT_EQ(engine.activeSceneIndex(), -1) << "nothing may start";
}

INSTANTIATE_TEST_SUITE_P(Table, SceneFileErrors, ::testing::ValuesIn(kBroken),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "slash in name" becomes slash_in_name. Two rows must not end up
                             // with the same name after this.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Registers Holder alone, since the scenes and templates below use no other component.
class TemplateFiles : public EngineFixture {
protected:
    TemplateFiles() {
        TypeRegistry::Global().Register<TemplateHolder, Component>("Holder").Field(
            "tmpl", &TemplateHolder::tmpl);
    }
};

// An empty path is no reference, as null is: nothing is read in its place.
TEST_F(TemplateFiles, AnEmptyPathIsNoReference) {
    Start(
        {R"({"name": "s", "objects": [{"name": "A", "components": [{"type": "Holder", "tmpl": ""}]}]})"});
    EXPECT_EQ(Get<TemplateHolder>("A")->tmpl, nullptr);
}

TEST_F(TemplateFiles, ATemplateThatRefersToItselfIsACycle) {
    content.Write(
        "templates/self.json",
        R"({"name": "Self", "components": [{"type": "Holder", "tmpl": "templates/self.json"}]})");
    content.Write(
        "templates/a.json",
        R"({"name": "A", "components": [{"type": "Holder", "tmpl": "templates/b.json"}]})");
    // a.json and b.json form a ring in which neither names itself, so finding it takes the whole
    // chain of files being loaded, not just the last one.
    content.Write(
        "templates/b.json",
        R"({"name": "B", "components": [{"type": "Holder", "tmpl": "templates/a.json"}]})");
    // The chain in the message ends with the file it began with, so the reader can follow the
    // loop.
    const struct {
        const char* start;
        const char* cycle;
    } cases[] = {
        {"templates/self.json", "refers to itself: templates/self.json -> templates/self.json"},
        {"templates/a.json",
         "refers to itself: templates/a.json -> templates/b.json -> templates/a.json"},
    };
    for (const auto& c : cases) {
        auto problems = Open(
            {std::string(
                 R"({"name": "s", "objects": [{"name": "X", "components": [{"type": "Holder", "tmpl": ")") +
             c.start + R"("}]}]})"});
        ASSERT_FALSE(problems.empty()) << c.start;
        // The place has no /objects part because it lies in a template file, whose top level is a
        // single object.
        EXPECT_EQ(problems[0].where, "/components/0/tmpl") << problems[0].Format();
        EXPECT_NE(problems[0].message.find(c.cycle), std::string::npos) << problems[0].Format();
    }
}

TEST_F(EngineFixture, EveryProblemOfAFileIsReported) {
    auto problems = Open({R"({"name": "s", "objects": [{"name": "A", "bogus": 1}, {"name": ""}]})"});
    // One problem for the unknown key in the first object and one for the empty name in the
    // second: the loader goes on after the first.
    EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace tp::testing

namespace tp::testing {
namespace {

TEST_F(EngineFixture, DeeplyNestedObjectsAreAProblemNotACrash) {
    std::string deep = R"({"name": "s", "objects": [)";
    // Within the JSON reader's nesting limit, past the scene's.
    for (int i = 0; i < 100; ++i) deep += R"({"name": "n", "children": [)";
    // Each round above opened an object and an array, and each round here closes both: 200 levels
    // of JSON for 100 nested objects, plus the scene's own two.
    for (int i = 0; i < 100; ++i) deep += "]}";
    deep += "]}";
    auto problems = Open({deep});
    // A single problem, not one for each of the 36 objects below level 64.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].message.find("nest deeper than 64 levels"), std::string::npos);
}

}  // namespace
}  // namespace tp::testing
