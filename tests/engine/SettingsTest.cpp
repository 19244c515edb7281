// Settings: the file given on the command line wins over the environment.

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Random.h"
#include "platform/engine/Settings.h"
#include "tests/support/EngineFixture.h"

namespace tp {
namespace {

TEST(Settings, FileThenEnvironmentAndBadLinesNameTheirPlaceOnly) {
    testing::TempContent dir;
    // The line without "=" is the fourth, as the comment and the blank line are counted too. The
    // spaces around "=" are not part of the key or value.
    dir.Write("s.env", "# deployment\nTAPEPLAY_A = from-file\n\nsecret-line-without-equals\n");
    ::setenv("TAPEPLAY_A", "from-env", 1);
    ::setenv("TAPEPLAY_B", "env-only", 1);
    Settings s;
    std::vector<std::string> problems;
    // False means that a problem was found, not that the file was dropped: the good line before it
    // still takes effect below.
    EXPECT_FALSE(s.LoadFile((dir.root() / "s.env").string(), problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("s.env:4: expected KEY=VALUE"), std::string::npos);
    EXPECT_EQ(problems[0].find("secret-line"), std::string::npos);  // never echo the content
    EXPECT_EQ(s.Get("TAPEPLAY_A"), "from-file");
    EXPECT_EQ(s.Get("TAPEPLAY_B"), "env-only");
    EXPECT_FALSE(s.Get("TAPEPLAY_UNSET_FOR_TEST").has_value());
    ::unsetenv("TAPEPLAY_A");
    ::unsetenv("TAPEPLAY_B");
}

// How editors and shell habits write a settings file: a byte-order mark, quoted values.
TEST(Settings, AByteOrderMarkIsSkippedAndQuotedValuesAreTheirInside) {
    testing::TempContent dir;
    // Six lines, one case each: a mark before the first key, double quotes, single quotes, nothing
    // between quotes, a quote left open, and quotes inside a value that does not begin with one.
    dir.Write("s.env",
              "\xEF\xBB\xBFTAPEPLAY_A=plain\nTAPEPLAY_B=\"double quoted\"\nTAPEPLAY_C='single'\n"
              "TAPEPLAY_D=\"\"\nTAPEPLAY_E=\"s3cret-unclosed\nTAPEPLAY_F=in\"side\"\n");
    Settings s;
    std::vector<std::string> problems;
    EXPECT_FALSE(s.LoadFile((dir.root() / "s.env").string(), problems));
    EXPECT_EQ(s.Get("TAPEPLAY_A"), "plain");
    EXPECT_EQ(s.Get("TAPEPLAY_B"), "double quoted");
    EXPECT_EQ(s.Get("TAPEPLAY_C"), "single");
    // A value that is empty once its quotes are off reads as not set.
    EXPECT_FALSE(s.Get("TAPEPLAY_D").has_value());
    EXPECT_FALSE(s.Get("TAPEPLAY_E").has_value());
    // The line after the bad one is still read, and its quotes stay because the value does not
    // open with one.
    EXPECT_EQ(s.Get("TAPEPLAY_F"), "in\"side\"");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("s.env:5: the value's opening quote is not closed"),
              std::string::npos)
        << problems[0];
    EXPECT_EQ(problems[0].find("s3cret"), std::string::npos) << "never the value";
}

TEST(Random, SeededRunsReplayAndStayWithinZeroToOne) {
    Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Random::Value());
    // Seeding again restarts the one shared sequence, so the value at each index must match
    // exactly, not nearly.
    Random::Seed(42);
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        EXPECT_EQ(v, first[i]);
        EXPECT_GE(v, 0.0f);
        // Both ends are allowed, so a caller that scales the value to an index must handle exactly
        // 1.
        EXPECT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace tp
