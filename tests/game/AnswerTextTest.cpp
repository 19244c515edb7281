#include "game/AnswerText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kBad = "\xEF\xBF\xBD";  // U+FFFD

struct Case {
    const char* what;
    std::string text;
    std::string lower;
    std::size_t units;
};

TEST(AnswerText, LowerCasesEachCodePointAndCountsUtf16Units) {
    const Case cases[] = {
        {"empty", "", "", 0},
        {"ascii capitals", "ApPlE", "apple", 5},
        {"blanks are kept", " Meat ", " meat ", 6},
        {"latin capital beyond ascii", "\xC3\x84PFEL", "\xC3\xA4pfel", 5},  // ÄPFEL
        {"greek sigma, no final form", "\xCE\xA3\xCE\xA3", "\xCF\x83\xCF\x83", 2},
        {"dotted capital I becomes plain i", "\xC4\xB0", "i", 1},
        {"kelvin sign becomes ascii k", "\xE2\x84\xAA", "k", 1},
        {"capital beyond the BMP counts two", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", 2},
        {"emoji counts two", "app\xF0\x9F\x8D\x8E", "app\xF0\x9F\x8D\x8E", 5},
        {"a stray byte", "ME\xFF", "me" + kBad, 3},
        {"a cut sequence, one U+FFFD a byte", "A\xE2\x82", "a" + kBad + kBad, 3},
        {"an overlong encoding", "\xC1\x81", kBad + kBad, 2},
        {"an encoded surrogate", "\xED\xA0\x80", kBad + kBad + kBad, 3},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad, 4},
        {"an embedded NUL", std::string("a\0B", 3), std::string("a\0b", 3), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LowerAnswer(c.text), c.lower);
        EXPECT_EQ(Utf16Length(LowerAnswer(c.text)), c.units);
        EXPECT_EQ(Utf16Length(c.text), c.units) << "the raw text counts alike";
    }
}

}  // namespace
