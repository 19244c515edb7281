// The shared line breaker: where lines break, what each keeps, and what it costs to find.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/LineBreak.h"

namespace tp::ui {
namespace {

// Ten units a character (a UTF-8 sequence), a byte order mark none.
float Chars(std::string_view s) {
    float w = 0;
    for (std::size_t i = 0; i < s.size(); i += CharBytes(s, i))
        if (!IsByteOrderMark(s, i)) w += 10;
    return w;
}

// Lays the text out in a box of the given number of columns and returns the text of each line.
// Chars gives ten units to a character, so a box of columns * 10 holds that many. The fit callback
// answers in characters, while the lines come back as byte ranges into text.
std::vector<std::string> Lines(std::string_view text, int columns, bool wrap = true) {
    const auto fit = [&](std::string_view rest) {
        return FitByWidth(rest, static_cast<float>(columns * 10), Chars).chars;
    };
    std::vector<std::string> out;
    for (const auto& l : BreakLines(text, wrap, fit))
        out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

using L = std::vector<std::string>;

TEST(LineBreak, BreaksWhereTheTableSays) {
    struct Case {
        const char* what;
        std::string text;
        int columns;
        bool wrap;
        L lines;
    };
    // In "one two three" at 9 columns, "one two " takes 8 and "three" does not fit, so the break
    // follows the space. At 7 columns "one two" fits exactly but its space does not, so "two "
    // moves to the next line. In the malformed case the byte C3 counts alone: were it joined with
    // z, the space after them would fit on the first line as well.
    const Case cases[] = {
        {"fits whole", "one two", 10, true, {"one two"}},
        {"breaks after the last space that fits, keeping it",
         "one two three",
         9,
         true,
         {"one two ", "three"}},
        {"a word that fits but whose space does not moves down",
         "one two three",
         7,
         true,
         {"one ", "two ", "three"}},
        {"spaces at a break stay on the line before", "ab   cd", 4, true, {"ab  ", " cd"}},
        {"a word wider than the box breaks inside",
         "abcdefghij xy",
         4,
         true,
         {"abcd", "efgh", "ij ", "xy"}},
        {"a box narrower than a glyph holds one a line", "abc", 0, true, {"a", "b", "c"}},
        {"explicit newlines, an empty line kept", "one\n\ntwo", 20, true, {"one", "", "two"}},
        {"a text ending in a newline has no empty line after it", "one\n", 20, true, {"one"}},
        {"a carriage return breaks when wrapping", "a\r\nb", 20, true, {"a", "", "b"}},
        {"tabs are break points", "ab\tcd", 3, true, {"ab\t", "cd"}},
        {"without wrapping only newlines break",
         "one two\r\nthree four",
         3,
         false,
         {"one two\r", "three four"}},
        {"multi-byte characters count as one and never split",
         "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve",
         7,
         true,
         {"caf\xc3\xa9 \xe2\x80\x94 ", "na\xc3\xafve"}},
        {"a byte order mark is no character",
         "\xEF\xBB\xBF"
         "abc de",
         3,
         true,
         {"\xEF\xBB\xBF"
          "abc",
          " de"}},
        {"a malformed sequence is one character of its bytes",
         "a\xC3z bc",
         3,
         true,
         {"a\xC3z", " bc"}},
        {"empty text has no lines", "", 5, true, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text, c.columns, c.wrap), c.lines) << c.what;
}

// The counter adds up the bytes of every measuring call, so measuring the whole 100,000-byte text
// even once would break the bound of 400. The expected fit is 200 / 10 = 20 characters.
TEST(LineBreak, FittingMeasuresWhatFitsNotTheRestOfTheText) {
    std::size_t measured = 0;
    auto counting = [&](std::string_view s) {
        measured += s.size();
        return Chars(s);
    };
    const std::string longText(100000, 'x');
    const Fitted f = FitByWidth(longText, 200, counting);
    EXPECT_EQ(f.chars, 20u);
    EXPECT_EQ(f.bytes, 20u);
    EXPECT_LT(measured, 400u);

    // A width of 1000 would hold 100 characters, so here the byte limit of 4 decides, not the
    // width.
    EXPECT_EQ(FitByWidth("abcdef", 1000, Chars, 4).chars, 4u) << "within its first bytes";
    // Three bytes cover the first character and half of the second, so only the first one's 2
    // bytes count.
    EXPECT_EQ(FitByWidth("\xc3\xa9\xc3\xa9", 1000, Chars, 3).bytes, 2u)
        << "a character cut by the byte limit does not fit";
    // Half a character's width fits nothing. The table's box of 0 columns shows that BreakLines
    // still puts one character on each line in that case.
    EXPECT_EQ(FitByWidth("abc", 5, Chars).chars, 0u);
}

}  // namespace
}  // namespace tp::ui
