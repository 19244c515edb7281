// Checks the launch-options table against the reader as the web build compiles it (where
// `unsigned long` is 32 bits); one line a row, and a non-zero exit on any difference.

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/LaunchTable.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: launch-table TABLE.json\n");
        return 2;
    }
    std::vector<tp::testing::LaunchCase> cases;
    std::string error;
    if (!tp::testing::LoadLaunchTable(argv[1], cases, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    int failures = 0;
    for (const auto& c : cases) {
        const std::string diff = tp::testing::CheckLaunchCase(c);
        if (!diff.empty()) ++failures;
        std::printf("%s %s%s%s\n", diff.empty() ? "ok  " : "FAIL", c.what.c_str(),
                    diff.empty() ? "" : ": ", diff.c_str());
    }
    std::printf("%zu launches, %d different\n", cases.size(), failures);
    return failures == 0 ? 0 : 1;
}
