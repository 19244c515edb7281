// Play scripts: what parses, what does not, and where the error is.

#include <sstream>

#include <gtest/gtest.h>

#include "apps/runner/PlayScript.h"

namespace tp::runner {
namespace {

TEST(PlayScript, ParsesEveryCommand) {
    std::istringstream in(
        "# a comment\n"
        "wait 1.5\n"
        "\n"
        "wait-until active Canvas/Panel 5  # trailing comment\n"
        "wait-until active Panel\n"
        "click Episode1\n"
        "type Field \"caf\\u00e9 # not a comment\"\n");
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(ParsePlayScript(in, cmds, err)) << err.line << ": " << err.reason;
    // Seven lines give five commands: the comment and the blank line add none.
    ASSERT_EQ(cmds.size(), 5u);
    EXPECT_EQ(cmds[0].seconds, 1.5);
    EXPECT_EQ(cmds[1].path, "Canvas/Panel");
    EXPECT_EQ(cmds[1].seconds, 5);
    // This wait-until names no time, so it gets 60 seconds.
    EXPECT_EQ(cmds[2].seconds, 60);
    EXPECT_EQ(cmds[3].kind, ScriptCommand::Kind::Click);
    EXPECT_EQ(cmds[4].text, "caf\xc3\xa9 # not a comment");
    EXPECT_EQ(cmds[4].line, 7);
}

TEST(PlayScript, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    std::istringstream in("\xEF\xBB\xBFwait .5\nwait 2\n");
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_TRUE(ParsePlayScript(in, cmds, err)) << err.line << ": " << err.reason;
    ASSERT_EQ(cmds.size(), 2u);
    // A number may also begin with its decimal point.
    EXPECT_EQ(cmds[0].seconds, 0.5);
}

struct BadLine {
    const char* text;
    // A fragment that the reason must contain, not the whole of it.
    const char* reason;
};

// GoogleTest finds this by its name and prints the script line instead of the struct's raw bytes.
void PrintTo(const BadLine& b, std::ostream* os) { *os << b.text; }

class BadScripts : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, NameTheLineAndTheReason) {
    std::istringstream in(std::string("wait 1\n") + GetParam().text + "\n");
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    ASSERT_FALSE(ParsePlayScript(in, cmds, err));
    EXPECT_EQ(err.line, 2);
    EXPECT_NE(err.reason.find(GetParam().reason), std::string::npos) << err.reason;
}

// Numbers are plain decimals only: 0x10, 1e3 and inf are refused although C's strtod reads them. A
// control byte in an unknown command is shown escaped, so the reason stays printable.
INSTANTIATE_TEST_SUITE_P(Table, BadScripts,
                         ::testing::Values(BadLine{"jump 3", "unknown command 'jump'"},
                                           BadLine{"wait soon", "needs a number of seconds"},
                                           BadLine{"wait -1", "needs a number of seconds"},
                                           BadLine{"wait 1 2", "unexpected '2'"},
                                           BadLine{"wait 0x10", "found '0x10'"},
                                           BadLine{"wait 1e3", "found '1e3'"},
                                           BadLine{"wait inf", "found 'inf'"},
                                           BadLine{"wait 1..2", "found '1..2'"},
                                           BadLine{"cl\x01ick X", "unknown command 'cl\\x01ick'"},
                                           BadLine{"wait-until visible X", "wait-until active"},
                                           BadLine{"click", "needs an object path"},
                                           BadLine{"type Field apple", "one JSON string"},
                                           BadLine{"type Field \"unterminated", "one JSON string"},
                                           BadLine{"type Field 42", "one JSON string"},
                                           BadLine{"type Field 1e999", "one JSON string"}));

}  // namespace
}  // namespace tp::runner
