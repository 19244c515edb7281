// The JSON reader every file goes through: each parser failure is a located problem, never a
// throw, and nothing in the text goes unread.

#include <gtest/gtest.h>

#include "platform/engine/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace tp::testing {
namespace {

// Feeds bad texts and files to the JSON reader and checks the one problem that each leaves behind.
// Each BadJson row becomes a test of its own, which expects ParseJsonText to return false and to
// add a LoadProblem with the file, the place and the message. The tests after the table cover
// nesting right at the depth limit, the size limit, and paths that are no regular files.
struct BadJson {
    const char* name;
    // A std::string, since a NUL byte inside a text would end a C string early.
    std::string text;
    const char* where;
    const char* message;
};

// GoogleTest calls this to print a parameter, so a failed row shows its name and not a text of
// 100000 brackets.
void PrintTo(const BadJson& c, std::ostream* os) {
    *os << c.name;
}

// `inner` inside `levels` objects: {"k": {"k": ... inner ...}}.
std::string Nested(int levels, const std::string& inner) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "{\"k\": ";
    return text + inner + std::string(static_cast<std::size_t>(levels), '}');
}

class BadJsonText : public ::testing::TestWithParam<BadJson> {};

TEST_P(BadJsonText, IsALocatedProblem) {
    const BadJson& c = GetParam();
    nlohmann::json out;
    std::vector<LoadProblem> problems;
    ASSERT_FALSE(ParseJsonText(c.text, "f.json", out, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "f.json");
    EXPECT_EQ(problems[0].where, c.where) << problems[0].Format();
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].Format();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadJsonText,
    ::testing::Values(BadJson{"syntax", "{\n  \"a\": ]}", "line 2, column 8", "unexpected ']'"},
                      BadJson{"double_overflow", "{\"size\": [1, 1e400]}", "line 1, column 14",
                              "number overflow parsing '1e400'"},
                      BadJson{"negative_overflow", "{\n\"load_latency\": -1e999}",
                              "line 2, column 17", "number overflow"},
                      BadJson{"nul_then_garbage", std::string("{\"a\": 1}\n\0 garbage", 18),
                              "line 2, column 1", "a NUL byte"},
                      BadJson{"nul_inside_a_string", std::string("[\"a\0b\"]", 7),
                              "line 1, column 4", "a NUL byte"},
                      // Deep enough to overflow a stack once written out or compared.
                      BadJson{"deep_nesting", "{\"a\":\n" + std::string(100000, '['),
                              "line 2, column 256", "nest deeper than 256 levels"},
                      BadJson{"deep_objects", Nested(kMaxJsonDepth + 1, "1"), "line 1, column 1537",
                              "nest deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonText, NestingUpToTheLimitParsesAndBracketsInStringsAndCommentsDoNotCount) {
    // Only the outer and the inner array count, two levels, hence the wrapping of kMaxJsonDepth -
    // 2.
    const std::string brackets = R"(["[[[{{{\"[[", /* [[[ " */ // {{{ ")"
                                 "\n[]]";
    for (const auto& text : {Nested(kMaxJsonDepth, "1"), Nested(kMaxJsonDepth - 2, brackets)}) {
        nlohmann::json out;
        std::vector<LoadProblem> problems;
        EXPECT_TRUE(ParseJsonText(text, "f.json", out, problems))
            << (problems.empty() ? "" : problems[0].Format());
    }
}

TEST(JsonText, ATextOverItsLimitIsAProblemNamingTheLimit) {
    nlohmann::json out;
    std::vector<LoadProblem> problems;
    // 19 bytes of valid JSON, so only the limit of 16 can refuse it.
    ASSERT_FALSE(ParseJsonText(R"({"a": "0123456789"})", "f.json", out, problems,
                               SizeLimit{16, "a test file"}));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Format(), "f.json: is larger than 16 bytes, the limit of a test file");
}

TEST(JsonFile, ADirectoryIsNamedAsOne) {
    TempContent dir;
    dir.Write("scenes/a.json", "{}");
    nlohmann::json out;
    std::vector<LoadProblem> problems;
    const std::string path = (dir.root() / "scenes").string();
    ASSERT_FALSE(ReadJsonFile(path, path, out, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Format(), path + ": is a directory, not a file");
}

TEST(JsonFile, AnEndlessFileStopsAtTheLimitOfItsKind) {
    nlohmann::json out;
    std::vector<LoadProblem> problems;
    // The limit is reported, not the NUL bytes that the device delivers.
    ASSERT_FALSE(ReadJsonFile("/dev/zero", "/dev/zero", out, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Format(),
              "/dev/zero: is larger than 67108864 bytes (64 MiB), the limit of a content file");
}

}  // namespace
}  // namespace tp::testing
