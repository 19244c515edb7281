/*
 * Hands whole caption files, written as string literals, to ParseWebVtt and checks the two lists
 * it returns, cues and problems. One table holds files that must give no problem and exactly the
 * cues listed; the other holds files that must give a single problem, with its line, part of its
 * reason and the number of cues that survive. The last test mixes good and bad blocks in one file.
 * Lines count from 1.
 */
#include <gtest/gtest.h>

#include "platform/video/WebVtt.h"

namespace tp::video {
namespace {

using namespace std::literals;

struct Valid {
    const char* name;
    std::string_view file;
    std::vector<Cue> cues;  // line numbers are checked too
};

class WebVttValid : public testing::TestWithParam<Valid> {};

TEST_P(WebVttValid, ReadsEveryCue) {
    const auto& c = GetParam();
    auto doc = ParseWebVtt(c.file);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(doc.problems.empty())
        << doc.problems.front().line << ": " << doc.problems.front().reason;
    // Stops here on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(doc.cues.size(), c.cues.size());
    for (size_t i = 0; i < c.cues.size(); ++i) {
        EXPECT_EQ(doc.cues[i].startMs, c.cues[i].startMs) << i;
        EXPECT_EQ(doc.cues[i].endMs, c.cues[i].endMs) << i;
        EXPECT_EQ(doc.cues[i].text, c.cues[i].text) << i;
        EXPECT_EQ(doc.cues[i].line, c.cues[i].line) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WebVttValid,
    testing::Values(
        Valid{"MinutesAndHours",
              "WEBVTT\n\n00:01.000 --> 00:02.500\nHello\n\n01:00:00.000 --> 101:00:00.001\nLater\n",
              {{1000, 2500, "Hello", 3}, {3600000, 363600001, "Later", 6}}},
        Valid{"HeaderTextIdentifiersAndSettings",
              "WEBVTT - story lines\nKind: captions\n\nintro\n00:00.000 --> 00:03.000 align:center "
              "line:90%\nOne\nTwo\n",
              {{0, 3000, "One\nTwo", 5}}},
        Valid{
            "CrLfBomAndCr",
            "\xEF\xBB\xBFWEBVTT\r\n\r\n00:00.000 --> 00:01.000\r\nA\r\r00:01.000 --> 00:02.000\rB",
            {{0, 1000, "A", 3}, {1000, 2000, "B", 6}}},
        Valid{"NoteStyleRegionSkipped",
              "WEBVTT\n\nSTYLE\n::cue { color: red }\n\nREGION\nid:r1\n\nNOTE a remark\nover "
              "lines\n\n"
              "00:00.000 --> 00:01.000\nKept\n\nNOTE after a cue\n",
              {{0, 1000, "Kept", 12}}},
        Valid{
            "MarkupToPlainText",
            "WEBVTT\n\n00:00.000 --> 00:01.000\n<v Wolf>I'm <b>starving</b> &amp; cold &lt;3</v>\n",
            {{0, 1000, "I'm starving & cold <3", 3}}},
        Valid{"OverlapsAndEmptyText",
              "WEBVTT\n\n00:00.000 --> 00:05.000\nLong\n\n00:01.000 --> 00:02.000\n",
              {{0, 5000, "Long", 3}, {1000, 2000, "", 6}}},
        // Found by the fuzzer: a last line of markup only left a line break at the end.
        Valid{"LinesOfMarkupOnlyAtTheEnd",
              "WEBVTT\n\n00:00.000 --> 00:01.000\nSay it\n<i></i>\n<b\n",
              {{0, 1000, "Say it", 3}}},
        Valid{"HeaderOnly", "WEBVTT", {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
    const char* name;
    std::string_view file;
    int line;
    std::string_view reason;  // a part of the reason
    size_t cuesKept;
};

class WebVttMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(WebVttMalformed, NamesTheLineAndKeepsTheRest) {
    const auto& c = GetParam();
    auto doc = ParseWebVtt(c.file);
    // One fault must give one problem, not a trail of them from the lines that follow it.
    ASSERT_EQ(doc.problems.size(), 1u);
    EXPECT_EQ(doc.problems[0].line, c.line);
    EXPECT_NE(doc.problems[0].reason.find(c.reason), std::string::npos) << doc.problems[0].reason;
    EXPECT_EQ(doc.cues.size(), c.cuesKept);
}

// The first line break ends an unfinished line or adds another blank one; the second leaves a
// blank line before the cue. Its late start keeps it in order after the earlier cues.
constexpr std::string_view kGood = "\n\n00:09.000 --> 00:10.000\nGood\n";

// A fault costs its own block: CommaMillis still keeps the good cue after it, and OutOfOrder keeps
// the first of its two. CueRunsIntoNext keeps none, as both timings stand in one block. NulByte
// needs the sv suffix, because a view made from a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, WebVttMalformed,
    testing::Values(
        Malformed{"Empty", "", 1, "must begin with the line WEBVTT", 0},
        Malformed{"NoHeader", "00:00.000 --> 00:01.000\nHi\n", 1, "WEBVTT", 0},
        Malformed{"HeaderGlued", "WEBVTTX\n", 1, "WEBVTT", 0},
        Malformed{"NoBlankAfterHeader", "WEBVTT\n00:00.000 --> 00:01.000\nHi\n", 2, "blank line",
                  0},
        Malformed{"CommaMillis",
                  "WEBVTT\n\n00:00,000 --> 00:01.000\nHi\n\n00:09.000 --> 00:10.000\nGood\n", 3,
                  "start time", 1},
        Malformed{"TwoDigitMillis", "WEBVTT\n\n00:00.00 --> 00:01.000\nHi\n", 3, "milliseconds", 0},
        Malformed{"SixtySeconds", "WEBVTT\n\n00:60.000 --> 01:01.000\nHi\n", 3, "below 60", 0},
        Malformed{"HugeHours", "WEBVTT\n\n9999999999:00:00.000 --> 9999999999:00:01.000\nHi\n", 3,
                  "out of range", 0},
        Malformed{"NoArrow", "WEBVTT\n\nid\n00:00.000 00:01.000\nHi\n", 4, "cue timing", 0},
        Malformed{"ArrowUnspaced", "WEBVTT\n\n00:00.000-->00:01.000\nHi\n", 3, "-->", 0},
        Malformed{"EndBeforeStart", "WEBVTT\n\n00:02.000 --> 00:01.000\nHi\n", 3,
                  "end after it starts", 0},
        Malformed{"EndEqualsStart", "WEBVTT\n\n00:01.000 --> 00:01.000\nHi\n", 3,
                  "end after it starts", 0},
        Malformed{"OutOfOrder",
                  "WEBVTT\n\n00:05.000 --> 00:06.000\nA\n\n00:01.000 --> 00:02.000\nB\n", 6,
                  "order", 1},
        Malformed{"IdentifierAlone", "WEBVTT\n\nlonely\n", 3, "cue timing", 0},
        Malformed{"CueRunsIntoNext",
                  "WEBVTT\n\n00:00.000 --> 00:01.000\nA\n00:01.000 --> 00:02.000\nB\n", 5,
                  "blank line", 0},
        Malformed{"StyleAfterCue", "WEBVTT\n\n00:00.000 --> 00:01.000\nA\n\nSTYLE\n::cue {}\n", 6,
                  "before the first", 1},
        Malformed{"NoteWithArrow", "WEBVTT\n\nNOTE a --> b\n", 3, "NOTE", 0},
        Malformed{"BadUtf8", "WEBVTT\n\n00:00.000 --> 00:01.000\nbad \xC3\x28 byte\n", 4, "UTF-8",
                  0},
        Malformed{"NulByte", "WEBVTT\n\n00:00.000 --> 00:01.000\na\0b\n"sv, 4, "NUL", 0},
        Malformed{"TrailingGarbage", "WEBVTT\n\n00:00.000 --> 00:01.000x\nHi\n", 3, "settings", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebVtt, EveryBadBlockIsReportedAndEveryGoodOneKept) {
    std::string file = "WEBVTT\n\n00:00.000 --> 00:01.000\nA\n\nxx --> yy\nB\n";
    file += kGood;
    file += "\nid only\n";
    auto doc = ParseWebVtt(file);
    ASSERT_EQ(doc.problems.size(), 2u);
    EXPECT_EQ(doc.problems[0].line, 6);
    EXPECT_EQ(doc.problems[1].line, 13);
    ASSERT_EQ(doc.cues.size(), 2u);
    EXPECT_EQ(doc.cues[1].text, "Good");
}

}  // namespace
}  // namespace tp::video
