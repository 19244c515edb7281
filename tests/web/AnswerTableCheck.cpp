// Checks the typed-answer table against the game's answer rules as this build compiles them;
// one line a row, and a non-zero exit on any difference.

#include <cstdio>
#include <string>
#include <vector>

#include "game/AnswerText.h"
#include "tests/support/AnswerTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: answer-table TABLE.json\n");
        return 2;
    }
    std::vector<tp::testing::AnswerCase> cases;
    std::string error;
    if (!tp::testing::LoadAnswerTable(argv[1], cases, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    int failures = 0;
    for (const auto& c : cases) {
        const std::string lower = LowerAnswer(c.text);
        const bool same =
            lower == c.lower && Utf16Length(lower) == c.units && Utf16Length(c.text) == c.units;
        if (!same) ++failures;
        std::printf("%s %s\n", same ? "ok  " : "FAIL", c.what.c_str());
    }
    std::printf("%zu answers, %d different\n", cases.size(), failures);
    return failures == 0 ? 0 : 1;
}
