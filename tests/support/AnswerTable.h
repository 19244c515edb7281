#pragma once
// The table of typed answers that the desktop tests and the web build both check.

#include <cstddef>
#include <string>
#include <vector>

namespace tp::testing {

struct AnswerCase {
    std::string what;
    std::string text;   // raw bytes, possibly not valid UTF-8
    std::string lower;  // LowerAnswer(text)
    std::size_t units = 0;
};

// Reads the table; "\xHH" in a text stands for one raw byte. False with a reason naming the file
// and the row on any problem.
bool LoadAnswerTable(const std::string& file, std::vector<AnswerCase>& out, std::string& error);

}  // namespace tp::testing
