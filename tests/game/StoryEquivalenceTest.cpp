// The three episodes written as story data play exactly as their C++ controllers: for each
// play of a table (right answers at once, every kind of wrong answer, answers given while a
// failure clip still plays, a second visit), the whole headless trace of the game, from the
// splash through the episode back to the menu, is the same line for line, times included.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "apps/runner/HeadlessPlay.h"
#include "tests/game/StoryTwin.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

namespace fs = std::filesystem;

// Runs a script in this process and returns the trace as text. EXPECT is used because ASSERT can't
// return from a function that has a value. After a failed run the trace so far is still returned,
// and the error is printed with it.
std::string Play(const fs::path& content, const std::string& script) {
    runner::GameOptions options;
    options.contentDir = content.string();
    options.clipsDir = TAPEPLAY_TEST_CLIPS_DIR;
    std::ostringstream trace;
    std::string error;
    EXPECT_TRUE(runner::PlayHeadless(options, script, trace, error)) << error << trace.str();
    return trace.str();
}

// One row of the table. The name becomes part of the test's name, so it must be letters and digits
// and be unique within its episode. The answers are pasted between other script lines, so they
// must end in a line break.
struct StoryPlay {
    int episode;
    const char* name;
    const char* answers;  // from the first question until the episode hands back
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would print the bytes
// of the struct instead of the row.
void PrintTo(const StoryPlay& p, std::ostream* os) {
    *os << "episode " << p.episode << ": " << p.name;
}

const StoryPlay kPlays[] = {
    {1, "RightAtOnce", R"(type inputText/Field "yes"
wait-until active buttons/RightAnswer
click buttons/RightAnswer
wait-until active Tape1Scene3Input/Field
type Tape1Scene3Input/Field "apple"
)"},
    {1, "EveryKindOfWrongAnswer", R"(type inputText/Field "maybe"
type inputText/Field ""
type inputText/Field " yes"
type inputText/Field "NO"
wait-until active buttons/WrongAnswer
click buttons/WrongAnswer
wait 2.5
click buttons/WrongAnswer
wait 0.5
click buttons/RightAnswer
wait-until active Tape1Scene3Input/Field
type Tape1Scene3Input/Field "apples"
type Tape1Scene3Input/Field "Apple "
type Tape1Scene3Input/Field "pearl"
wait 0.5
type Tape1Scene3Input/Field "PEACH"
wait 2.5
type Tape1Scene3Input/Field "app\ud83d\ude00"
type Tape1Scene3Input/Field "appl\ud83d\ude00"
type Tape1Scene3Input/Field "\u00c4PFEL"
type Tape1Scene3Input/Field "ApPlE"
)"},
    {1, "RightWhileTheFailurePlays", R"(type inputText/Field "No"
wait-until active buttons/WrongAnswer
click buttons/WrongAnswer
click buttons/RightAnswer
wait-until active Tape1Scene3Input/Field
type Tape1Scene3Input/Field "lemon"
type Tape1Scene3Input/Field "apple"
)"},
    {2, "RightAtOnce", R"(click Tape2Scene1Options/RightAnswer
wait-until active Tape2Scene2Input/Field
type Tape2Scene2Input/Field "meat"
)"},
    {2, "EveryKindOfWrongAnswer", R"(click Tape2Scene1Options/WrongAnswer
wait 2.5
click Tape2Scene1Options/WrongAnswer
wait 0.5
click Tape2Scene1Options/RightAnswer
wait-until active Tape2Scene2Input/Field
type Tape2Scene2Input/Field ""
type Tape2Scene2Input/Field "me"
type Tape2Scene2Input/Field "meats"
type Tape2Scene2Input/Field " meat"
type Tape2Scene2Input/Field "fish"
wait 2.5
type Tape2Scene2Input/Field "BONE"
wait 0.5
type Tape2Scene2Input/Field "Meat"
)"},
    {2, "RightWhileTheFailurePlays", R"(click Tape2Scene1Options/WrongAnswer
click Tape2Scene1Options/RightAnswer
wait-until active Tape2Scene2Input/Field
type Tape2Scene2Input/Field "corn"
type Tape2Scene2Input/Field "MEAT"
)"},
    {3, "RightAtOnce", R"(click Tape3Scene1Options/RightAnswer
wait-until active Tape3Scene2Options/RightAnswer
click Tape3Scene2Options/RightAnswer
)"},
    {3, "WrongTwiceAtEachQuestion", R"(click Tape3Scene1Options/WrongAnswer
wait 2.5
click Tape3Scene1Options/WrongAnswer
wait 2.5
click Tape3Scene1Options/RightAnswer
wait-until active Tape3Scene2Options/WrongAnswer
click Tape3Scene2Options/WrongAnswer
wait 1
click Tape3Scene2Options/WrongAnswer
wait 2.5
click Tape3Scene2Options/RightAnswer
)"},
    {3, "RightWhileTheFailurePlays", R"(click Tape3Scene1Options/WrongAnswer
wait 1
click Tape3Scene1Options/RightAnswer
wait-until active Tape3Scene2Options/WrongAnswer
click Tape3Scene2Options/WrongAnswer
click Tape3Scene2Options/RightAnswer
)"},
};

// The object whose activation shows that the first question is being asked. An episode other than
// 1 or 2 falls through to the third's, so a fourth would need its own line.
const char* FirstWidget(int episode) {
    if (episode == 1) return "inputText/Field";
    if (episode == 2) return "Tape2Scene1Options/WrongAnswer";
    return "Tape3Scene1Options/WrongAnswer";
}

class StoryEquivalence : public ::testing::TestWithParam<StoryPlay> {};

TEST_P(StoryEquivalence, TheStoryPlaysTheSameTraceAsItsController) {
    const StoryPlay& p = GetParam();
    const std::string button = "Episode" + std::to_string(p.episode);
    // A visit ends by waiting for the menu's button again, so a second copy can follow directly
    // and its click finds the button active. The 60 is the limit of a wait, not a pause: the
    // script goes on once the object is active.
    const std::string visit = "click " + button + "\nwait-until active " + FirstWidget(p.episode) +
                              " 60\n" + p.answers + "wait-until active " + button + " 60\n";
    // Twice: the second visit starts the story over.
    const std::string script = "wait-until active " + button + " 20\n" + visit + visit;

    TempContent scratch;
    // Both runs get the same script, and just the controller kind differs, so a difference in the
    // traces comes from the controller.
    const std::string code = Play(EpisodeContent(scratch, p.episode, Controller::Code), script);
    const std::string data = Play(EpisodeContent(scratch, p.episode, Controller::Story), script);
    // Both visits end back at the menu, which the splash opened once before.
    size_t menus = 0;
    // The leading space and the closing line break tie the match to a whole event after its time,
    // so a scene whose name merely begins with "menu" is not counted.
    for (size_t at = code.find(" scene 1 menu\n"); at != std::string::npos;
         at = code.find(" scene 1 menu\n", at + 1))
        ++menus;
    // Two runs that both stopped early could still be equal. Three menu loads, one from the splash
    // and one after each visit, prove that the script got all the way through before the traces
    // are compared.
    ASSERT_EQ(menus, 3u) << code;
    EXPECT_EQ(data, code);
}

INSTANTIATE_TEST_SUITE_P(Episodes, StoryEquivalence, ::testing::ValuesIn(kPlays),
                         [](const auto& info) {
                             // The number is needed because names recur: "RightAtOnce" is in the
                             // table for all three episodes, and GoogleTest refuses duplicate test
                             // names. The result reads "Episode2RightAtOnce".
                             return "Episode" + std::to_string(info.param.episode) +
                                    info.param.name;
                         });

}  // namespace
}  // namespace tp::testing
