// Backspace removes what the player sees as one character.

#include <gtest/gtest.h>

#include "platform/frontend/TextEdit.h"

namespace tp::frontend {
namespace {

// Checks that RemoveLastCharacter and TextEdit::Backspace take away a whole visible character,
// however many bytes or code points it has. The table covers the free function, and the second
// test covers an edit built up by Insert.
TEST(TextEdit, BackspaceRemovesOneUserPerceivedCharacter) {
    struct Case {
        const char* name;
        std::string text;
        std::string left;
    } cases[] = {
        {"empty", "", ""},
        {"ascii", "apple", "appl"},
        {"two-byte letter", "caf\xc3\xa9", "caf"},
        {"letter and combining accent", "cafe\xcc\x81", "caf"},
        {"flag of two regional indicators", "a\xf0\x9f\x87\xab\xf0\x9f\x87\xb7", "a"},
        {"two flags keep the first", "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7\xf0\x9f\x87\xa9\xf0\x9f\x87\xaa",
         "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7"},
        {"emoji joined by ZWJ", "x\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7", "x"},
        {"CR LF", "a\r\n", "a"},
        {"Hangul syllable from jamo", "\xe1\x84\x80\xe1\x85\xa1", ""},
        {"stray byte alone", "ab\xff", "ab"},
        {"cut-off sequence, byte by byte", "a\xe2\x82", "a\xe2"},
    };
    // Malformed UTF-8 loses one byte at a time: "a\xe2\x82" keeps its \xe2.
    for (const auto& c : cases) {
        EXPECT_EQ(RemoveLastCharacter(c.text), c.left) << c.name;
    }
}

TEST(TextEdit, TypingGoesInAtTheEndAndBackspaceTakesAWholeCharacter) {
    TextEdit edit("caf");
    edit.Insert("e\xcc\x81");  // e and a combining accent
    edit.Insert("!");
    EXPECT_EQ(edit.text(), "cafe\xcc\x81!");
    // The first call removes "!", the second the three bytes of e and its accent together.
    EXPECT_TRUE(edit.Backspace());
    EXPECT_TRUE(edit.Backspace());
    EXPECT_EQ(edit.text(), "caf");
    // Each call must return true for the next to run, so this removes exactly the three letters of
    // "caf".
    EXPECT_TRUE(edit.Backspace() && edit.Backspace() && edit.Backspace());
    EXPECT_FALSE(edit.Backspace()) << "nothing left to take away";
    EXPECT_EQ(edit.text(), "");
}

}  // namespace
}  // namespace tp::frontend
