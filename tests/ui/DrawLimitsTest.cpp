// The bounds of drawn content: texts and text fields cut at a character boundary, pixel
// positions clamped before they become ints, and lint naming what lies beyond.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/DrawLimits.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

using namespace tp::ui;

TEST(DrawLimits, TextsAreCutAtACharacterBoundaryAndAfterTheLastDrawnLine) {
    const std::string e = "\xc3\xa9";  // two bytes
    // The two-byte character occupies bytes 3 and 4. A limit of 3 would split it, so the whole
    // character goes and two bytes remain; a limit of 4 keeps it.
    EXPECT_EQ(Utf8Prefix("ab" + e, 3), "ab");
    EXPECT_EQ(Utf8Prefix("ab" + e, 4), "ab" + e);
    EXPECT_EQ(DrawnText(std::string(100000, 'x')).size(), kMaxDrawnTextBytes);
    const std::string breaks(10000, '\n');
    // A text of N lines has N - 1 breaks between them, so a text of nothing but breaks keeps one
    // fewer than the line limit.
    EXPECT_EQ(DrawnText(breaks).size(), static_cast<std::size_t>(kMaxDrawnTextLines - 1));
    EXPECT_EQ(DrawnText("short\ntext"), "short\ntext");
}

// Converting a float to an int that cannot hold it is undefined in C++, so the clamp has to work
// on the float. 3e9 is beyond a 32-bit int's 2147483647, and NaN, which no comparison would clamp,
// must come out as 0.
TEST(DrawLimits, PixelPositionsAreClampedBeforeTheyBecomeInts) {
    const struct {
        float value;
        int expected;
    } cases[] = {
        {12.0f, 12},
        {3e9f, static_cast<int>(kMaxPixelCoordinate)},
        {-3e9f, -static_cast<int>(kMaxPixelCoordinate)},
        {std::numeric_limits<float>::infinity(), static_cast<int>(kMaxPixelCoordinate)},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PixelInt(c.value), c.expected) << c.value;
}

TEST_F(EngineFixture, ATextFieldHoldsAtMostItsLengthLimitTypedOrPasted) {
    Start(
        {R"({"name": "s", "objects": [{"name": "Field", "components": [{"type": "InputField"}]}]})"});
    auto* field = Get<InputField>("Field");
    // Only the last byte is over the limit, but dropping it alone would leave half a character, so
    // the text ends one byte short of the limit.
    field->SetText(std::string(kMaxFieldTextBytes - 1, 'a') + "\xc3\xa9");  // pasted, over by one
    EXPECT_EQ(field->text, std::string(kMaxFieldTextBytes - 1, 'a'));
    // The first b takes the one free byte and the other nine are dropped.
    for (int i = 0; i < 10; ++i) field->SetText(field->text + "b");  // typed
    EXPECT_EQ(field->text.size(), kMaxFieldTextBytes);
}

TEST_F(EngineFixture, LintReportsTextsAndRectanglesBeyondTheBounds) {
    const std::string longText(kMaxDrawnTextBytes + 1, 'x');
    Start({R"({"name": "s", "objects": [
      {"name": "Fine", "components": [{"type": "Rect", "rect": [0, -20, 1280, 720]}, {"type": "Text", "text": "ok"}]},
      {"name": "Long", "components": [{"type": "Text", "text": ")" +
           longText + R"("}]},
      {"name": "Far", "components": [{"type": "Rect", "rect": [3e9, 0, 10, 10]}]},
      {"name": "Huge", "components": [{"type": "Rect", "rect": [0, 0, 10, 3e9]}]},
      {"name": "Negative", "components": [{"type": "Rect", "rect": [0, 0, -5, 10]}]}]})"});
    // A null problem means that lint must stay silent. Fine has a y of -20 to show that positions
    // may be negative, while widths and heights start at 0.
    const struct {
        const char* object;
        const char* problem;
    } cases[] = {
        {"Fine", nullptr},
        {"Long", "the text is longer than is drawn"},
        {"Far", "the rect's x is 3000000000.000000, outside -100000 to 100000"},
        {"Huge", "the rect's h is 3000000000.000000, outside 0 to 100000"},
        {"Negative", "the rect's w is -5.000000, outside 0 to 100000"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        // Problems from all the object's components gather in one list, so the count below also
        // proves that no second component complained.
        for (const auto& component : Obj(c.object)->components()) component->Lint(problems);
        if (c.problem == nullptr) {
            // The message is evaluated only when the expectation fails, so problems[0] is not
            // reached on an empty list.
            EXPECT_TRUE(problems.empty()) << c.object << ": " << problems[0];
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.object;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

}  // namespace
}  // namespace tp::testing
