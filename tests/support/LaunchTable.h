#pragma once
// The table of launch options that the desktop tests and the web build both check.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apps/runner/LaunchOptions.h"

namespace tp::testing {

struct LaunchCase {
    std::string what;
    std::vector<std::string> args;
    std::string error;  // empty: the arguments are read as `read`
    runner::LaunchOptions read;
};

// Reads the table; false with a reason naming the file and the row on any problem.
bool LoadLaunchTable(const std::string& file, std::vector<LaunchCase>& out, std::string& error);

// Reads the row's arguments and compares the outcome with the row's; empty when they agree,
// else what differs.
std::string CheckLaunchCase(const LaunchCase& c);

}  // namespace tp::testing
