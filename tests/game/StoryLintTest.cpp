// Lint of a story: a small sound story passes; each broken copy of it gets exactly the
// problems it has, each with the file, the JSON pointer of the entry and what is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "apps/runner/Lint.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using nlohmann::json;

// Clips A (first), F (A's failure), B, G (B's failure), E (the end); H and I are spare.
// After A a button question, after B a typed one of three letters, then the hand-back.
json Scene() {
    // Builds an object that carries the clip's own name, which is how the story refers to it. The
    // first clip alone is active and has the playOnAwake key; the others leave the key out, which
    // counts as not playing by themselves.
    auto clip = [](const std::string& name, bool first) {
        json player = {{"type", "VideoPlayer"}, {"clip", name + ".mp4"}, {"length", 1.0}};
        if (first) player["playOnAwake"] = true;
        return json{{"name", name}, {"active", first}, {"components", json::array({player})}};
    };
    auto button = [](const std::string& name) {
        return json{{"name", name}, {"components", json::array({{{"type", "Button"}}})}};
    };
    // The explicit json::array calls matter: a braced list whose items are all pairs starting with
    // a string would otherwise turn into an object. Skip sits outside both panels, so that broken
    // rows can use it as a button out of place or as a panel without a question.
    json canvas = {
        {"name", "Canvas"},
        {"children",
         json::array({{{"name", "Pick"},
                       {"active", false},
                       {"children", json::array({button("Right"), button("Wrong")})}},
                      {{"name", "Word"},
                       {"active", false},
                       {"children",
                        json::array({{{"name", "Field"},
                                      {"components", json::array({{{"type", "InputField"}}})}}})}},
                      button("Skip")})}};
    // The sound path is A, Pick, Right, B, Word, "key", E, then scene 1. The broken rows address
    // entries by index: clips 0 to 4 are A, F, B, G, E, and questions 0 and 1 are Pick and Word.
    // Reordering anything here changes the pointers they expect.
    json story = json::parse(R"({
      "type": "StoryController",
      "clips": [
        {"clip": "A", "end": {"ask": "Canvas/Pick"}},
        {"clip": "F"},
        {"clip": "B", "end": {"ask": "Canvas/Word"}},
        {"clip": "G"},
        {"clip": "E", "end": {"handBack": 1}}
      ],
      "questions": [
        {"panel": "Canvas/Pick", "buttons": [
          {"button": "Canvas/Pick/Right", "play": "B"},
          {"button": "Canvas/Pick/Wrong", "fail": "F"}]},
        {"panel": "Canvas/Word", "typed": {"field": "Canvas/Word/Field", "letters": 3,
          "accept": [{"text": "key", "play": "E"}], "otherwise": {"fail": "G", "offWhenRight": true}}}
      ]})");
    // The order fixes the indices: seven clips at 0 to 6, the canvas at 7 and the story at 8.
    // kStory and the test body both rely on that 8.
    json objects = json::array();
    // The name is wrapped in std::string because comparing two const char* would compare
    // addresses, not text.
    for (const char* name : {"A", "F", "B", "G", "E", "H", "I"})
        objects.push_back(clip(name, name == std::string("A")));
    objects.push_back(canvas);
    objects.push_back({{"name", "Story"}, {"components", json::array({story})}});
    return {{"name", "tale"}, {"objects", objects}};
}

// Must follow the order in which Scene() adds its objects; another object ahead of the story moves
// this index.
constexpr const char* kStory = "/objects/8/components/0";

// One row: an edit and the full list of problems it must cause. The story argument is a reference
// into the scene, so an edit must not add to or remove from scene["objects"] and then still use
// it: the array may move its elements and leave the reference dangling.
struct BrokenStory {
    const char* name;
    std::function<void(json& scene, json& story)> breakIt;
    std::vector<std::string> problems;  // after "FILE: "; the story's pointer stands for "@"
};

// The row holds a std::function, which has no readable printed form, so the name stands for the
// row in a failure.
void PrintTo(const BrokenStory& b, std::ostream* os) {
    *os << b.name;
}

// The "Sound" row changes nothing and expects nothing. It proves the base story clean, so that
// what another row reports comes from its own edit. The order within a row's list is free, but a
// follow-on problem must be listed too: a cut path also reports the clips and questions behind it.
const BrokenStory kBroken[] = {
    {"Sound", [](json&, json&) {}, {}},
    {"ClipNoPathLeadsTo",
     [](json&, json& s) {
         // H is an object of the scene, so listing it is valid; it lands at index 5, after E, and
         // just lacks a clip or an answer that leads to it.
         s["clips"].push_back({{"clip", "H"}});
     },
     {"@/clips/5: the clip 'H' can never play: no path from the first clip 'A' leads to it"}},
    {"QuestionWithNoWayOn",
     [](json&, json& s) {
         // Right was the way to B, so B is lost, and with it the question on Word, its failure
         // clip G and the end E. F stays reachable, since both buttons now play it.
         s["questions"][0]["buttons"][0] = {{"button", "Canvas/Pick/Right"}, {"fail", "F"}};
     },
     {"@/clips/2: the clip 'B' can never play: no path from the first clip 'A' leads to it",
      "@/clips/3: the clip 'G' can never play: no path from the first clip 'A' leads to it",
      "@/clips/4: the clip 'E' can never play: no path from the first clip 'A' leads to it",
      "@/questions/1: the question on 'Canvas/Word' is never asked: no clip the story reaches ends "
      "by asking it",
      "@/questions/0: no answer leads on: every answer plays a failure clip, so the question never "
      "closes"}},
    {"ClipAfterWhichNothingHappens",
     [](json&, json& s) { s["clips"][4].erase("end"); },
     {"@/clips/4: nothing follows the end of the clip 'E' (no question, next clip or hand-back): "
      "the story "
      "stops here"}},
    {"AnswersThatLeadBackToTheirQuestion",
     [](json&, json& s) {
         // B asks Word, "key" plays E, and E plays B again. G doesn't count as a way out, because
         // a failure clip leaves the same question open.
         s["clips"][4]["end"] = {{"play", "B"}};
     },
     {"@/questions/1: every answer leads back to this question; none reaches a hand-back"}},
    {"ClipsThatOnlyPlayEachOther",
     [](json&, json& s) {
         s["clips"][2]["end"] = {{"play", "H"}};
         s["clips"].push_back({{"clip", "H"}, {"end", {{"play", "I"}}}});
         s["clips"].push_back({{"clip", "I"}, {"end", {{"play", "H"}}}});
     },
     {"@/clips/3: the clip 'G' can never play: no path from the first clip 'A' leads to it",
      "@/clips/4: the clip 'E' can never play: no path from the first clip 'A' leads to it",
      "@/questions/1: the question on 'Canvas/Word' is never asked: no clip the story reaches ends "
      "by asking it",
      "@/clips/5: the clips 'H', 'I' play one another in a loop and never reach a hand-back"}},
    {"ClipThatIsNotTheStorys",
     [](json&, json& s) { s["questions"][0]["buttons"][1]["fail"] = "H"; },
     {"@/questions/0/buttons/1/fail: the clip 'H' is not one of the story's clips (list it under "
      "'clips')",
      "@/clips/1: the clip 'F' can never play: no path from the first clip 'A' leads to it"}},
    {"PanelWithNoQuestion",
     [](json&, json& s) { s["clips"][2]["end"]["ask"] = "Canvas/Skip"; },
     {"@/clips/2/end/ask: no question is asked on the panel 'Canvas/Skip' (add one under "
      "'questions')",
      "@/clips/3: the clip 'G' can never play: no path from the first clip 'A' leads to it",
      "@/clips/4: the clip 'E' can never play: no path from the first clip 'A' leads to it",
      "@/questions/1: the question on 'Canvas/Word' is never asked: no clip the story reaches ends "
      "by asking it"}},
    {"MissingObject",
     [](json&, json& s) { s["questions"][0]["buttons"][0]["button"] = "Canvas/Pick/Rihgt"; },
     {"@/questions/0/buttons/0/button: no object at path 'Canvas/Pick/Rihgt'"}},
    {"ButtonOutsideItsPanel",
     [](json&, json& s) { s["questions"][0]["buttons"][0]["button"] = "Canvas/Skip"; },
     {"@/questions/0/buttons/0/button: the button 'Canvas/Skip' is not inside the panel "
      "'Canvas/Pick', so it is "
      "not shown with its question"}},
    {"AnswersThatCanNeverBeTyped",
     [](json&, json& s) {
         // "key" is at index 0 already, so the four additions are 1 to 4, and each breaks a
         // different rule: too long, too short, upper case, and a repeat. All of them play E, so
         // no reachability problem mixes in.
         auto& accept = s["questions"][1]["typed"]["accept"];
         accept.push_back({{"text", "keys"}, {"play", "E"}});
         accept.push_back({{"text", "ke"}, {"play", "E"}});
         accept.push_back({{"text", "KEY"}, {"play", "E"}});
         accept.push_back({{"text", "key"}, {"play", "E"}});
     },
     {"@/questions/1/typed/accept/1/text: the answer 'keys' has 4 letters but the gate lets only 3 "
      "through: it can "
      "never be typed",
      "@/questions/1/typed/accept/2/text: the answer 'ke' has 2 letters but the gate lets only 3 "
      "through: it can "
      "never be typed",
      "@/questions/1/typed/accept/3/text: the answer 'KEY' is not in lower case; typed text is "
      "lower-cased before "
      "it is compared, so it can never match",
      "@/questions/1/typed/accept/4/text: the answer 'key' is accepted twice; only the first "
      "counts"}},
    {"FirstClipThatDoesNotPlayOnAwake",
     [](json& scene, json&) { scene["objects"][0]["components"][0]["playOnAwake"] = false; },
     {"@/clips/0/clip: the first clip 'A' must be active and play on awake: the story starts with "
      "it"}},
    {"ClipListedTwice",
     [](json&, json& s) {
         // The second listing is at index 5 and is reported as a repeat of 4. It doesn't also
         // count as a clip that can never play.
         s["clips"].push_back({{"clip", "E"}});
     },
     {"@/clips/5/clip: the clip 'E' is already listed at @/clips/4"}},
    {"MisspeltKeyAndAClipEndThatDoesTwoThings",
     [](json&, json& s) {
         // The unknown key leaves the button with neither play nor fail, so one slip gives three
         // problems: the key itself, the missing answer, and F, which has lost its one way in.
         s["questions"][0]["buttons"][1] = {{"button", "Canvas/Pick/Wrong"}, {"fial", "F"}};
         // An end that names two actions is taken as having none, so the clip is also reported as
         // one that nothing follows.
         s["clips"][4]["end"] = {{"handBack", 1}, {"play", "A"}};
     },
     {"@/clips/1: the clip 'F' can never play: no path from the first clip 'A' leads to it",
      "@/clips/4: nothing follows the end of the clip 'E' (no question, next clip or hand-back): "
      "the story stops "
      "here",
      "@/clips/4/end: a clip's end does one thing: ask (a panel), play (a clip) or handBack (a "
      "scene index)",
      "@/questions/0/buttons/1/fial: unknown key 'fial' (a button answer has button, play, fail, "
      "offWhenRight)",
      "@/questions/0/buttons/1: missing 'play' (the clip it leads on to) or 'fail' (its failure "
      "clip)"}},
    // The build order of the fixture lists five scenes.
    {"HandBackToTheSceneTheGameOpensWith",
     [](json&, json& s) { s["clips"][4]["end"]["handBack"] = 0; },
     {"@/clips/4/end/handBack: scene 0 opens the game at launch: handing back to it starts the "
      "game a second time over this one; hand back to a scene from 1 to 4"}},
    {"HandBackPastTheBuildOrder",
     [](json&, json& s) { s["clips"][4]["end"]["handBack"] = 5; },
     {"@/clips/4/end/handBack: the build order has no scene 5 (it lists 5); hand back to a scene "
      "from 1 to 4"}},
    {"ClipWhoseEndPlaysItself",
     [](json&, json& s) {
         // A clip that plays itself is reported at the play entry with its own message. The
         // general one about clips looping among themselves isn't added, nor one about the
         // question that leads here.
         s["clips"][4]["end"] = {{"play", "E"}};
     },
     {"@/clips/4/end/play: the clip 'E' plays itself at its end, so it starts again for ever and "
      "never hands back"}},
    {"FailureClipWhoseEndPlaysItself",
     [](json&, json& s) {
         // The same check covers a failure clip. The way through the right answers still reaches
         // the hand-back, so this is the single problem.
         s["clips"][1]["end"] = {{"play", "F"}};
     },
     {"@/clips/1/end/play: the clip 'F' plays itself at its end, so it starts again for ever and "
      "never hands back"}},
    {"ButtonListedTwice",
     [](json&, json& s) {
         // F is a valid failure clip, so the repeat is the sole fault. The message gives both
         // places, entry 2 and the earlier entry 0.
         s["questions"][0]["buttons"].push_back({{"button", "Canvas/Pick/Right"}, {"fail", "F"}});
     },
     {"@/questions/0/buttons/2/button: the button 'Canvas/Pick/Right' is already listed at "
      "@/questions/0/buttons/0: one press would answer both ways at once"}},
    {"AnswersWithCharactersNoKeyboardTypes",
     [](json&, json& s) {
         // Each text is three characters, as the gate asks, so no length problem is expected.
         // U+0085 takes two bytes in UTF-8, making that text four bytes long, yet it still passes
         // as three letters. ASCII controls are shown escaped as \x01 and \x0a, while U+0085 stays
         // as it is inside the quoted answer.
         auto& accept = s["questions"][1]["typed"]["accept"];
         accept.push_back({{"text", "k\u0001y"}, {"play", "E"}});
         accept.push_back({{"text", "k\ny"}, {"play", "E"}});
         accept.push_back({{"text", "k\u0085y"}, {"play", "E"}});
     },
     {"@/questions/1/typed/accept/1/text: the answer 'k\\x01y' holds the control character "
      "\\x01, which no keyboard types: it can never match",
      "@/questions/1/typed/accept/2/text: the answer 'k\\x0ay' holds the control character "
      "\\x0a, which no keyboard types: it can never match",
      "@/questions/1/typed/accept/3/text: the answer 'k\u0085y' holds the control character "
      "U+0085, which no keyboard types: it can never match"}},
    // Lint's lines are one line each, whatever a name holds.
    {"NameWithLineBreaks",
     [](json&, json& s) { s["questions"][0]["buttons"][0]["button"] = "Canvas/\nPick\r/Right"; },
     {"@/questions/0/buttons/0/button: no object at path 'Canvas/\\x0aPick\\x0d/Right'"}},
};

// Turns "@/clips/5" into "/objects/8/components/0/clips/5". It replaces every "@" in the line,
// since some messages point to a second entry, so an expected text can't hold a literal one.
std::string Expand(const std::string& line) {
    std::string out;
    for (char c : line) out += c == '@' ? std::string(kStory) : std::string(1, c);
    return out;
}

class StoryLint : public ::testing::TestWithParam<BrokenStory> {};

TEST_P(StoryLint, NamesEachProblemWithItsFileAndPointer) {
    const BrokenStory& broken = GetParam();
    TempContent content;
    json scene = Scene();
    // The edit is made in place through the reference, so it is part of the scene dumped next.
    // Scene() builds a fresh copy for each row, and edits don't carry over.
    broken.breakIt(scene, scene["objects"][8]["components"][0]);
    content.Write("tale.json", scene.dump(2));
    // Only tale.json is written; the other four names just give the build order its length of
    // five, on which the "from 1 to 4" in the hand-back messages depends.
    content.Write("build-order.json", R"({"scenes": ["a.json", "b.json", "tale.json", "d.json",
                                                     "e.json"]})");
    const std::string file = (content.root() / "tale.json").string();

    runner::GameOptions options;
    options.contentDir = content.root().string();
    // The folder holds no clip files. The rows expect no complaint about that, so the lengths
    // written in the scene have to be enough.
    options.clipsDir = content.root().string();
    std::ostringstream out;
    runner::Lint(options, {file}, out);

    // Splitting at line breaks also tests the escaping: a raw break in a name would cut one
    // problem into two lines and the comparison would fail.
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> expected;
    for (const auto& p : broken.problems) expected.push_back(file + ": " + Expand(p));
    // Both sides are sorted, so the order of the report is free, but repeated, extra and missing
    // lines still fail.
    std::sort(lines.begin(), lines.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
}

// The row's name is the test's name unchanged, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Stories, StoryLint, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tp::testing
