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

// How the child's standard streams differ from pipes.
struct ProgramStreams {
    bool closeStdin = false;  // no standard input at all, not an empty one
    std::string stdoutFile;   // standard output goes to this file (/dev/full, say)
    std::string stdinFile;    // standard input comes from this file (/dev/zero, say)
};

// Runs the program with the arguments (no shell), feeding `input` on standard input.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "", const ProgramStreams& streams = {});

// The path of the player built with these tests.
std::string PlayerPath();

}  // namespace tp::testing
