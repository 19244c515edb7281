#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/AnswerText.h"
#include "tests/support/AnswerTable.h"

namespace {

// The same table runs in the web build, whose case mapping is compiled for the browser.
TEST(AnswerText, LowerCasesEachCodePointAndCountsUtf16Units) {
    std::vector<tp::testing::AnswerCase> cases;
    std::string error;
    ASSERT_TRUE(tp::testing::LoadAnswerTable(TAPEPLAY_ANSWER_TABLE, cases, error)) << error;
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LowerAnswer(c.text), c.lower);
        EXPECT_EQ(Utf16Length(LowerAnswer(c.text)), c.units);
        EXPECT_EQ(Utf16Length(c.text), c.units) << "the raw text counts alike";
    }
}

}  // namespace
