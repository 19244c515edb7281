#pragma once
// Runs the player as a child process and collects what it prints.

#include <string>
#include <vector>

namespace tp::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with the arguments (no shell), feeding `input` on standard input.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

// The path of the player built with these tests.
std::string PlayerPath();

}  // namespace tp::testing
