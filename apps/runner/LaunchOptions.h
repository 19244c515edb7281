#pragma once
// The options a player launches the game with, read alike from the command line and from the
// page's address (which hands them over as arguments): the same names, the same ranges and the
// same messages on both.
//   --seed N       seed of the random generators: a decimal number from 0 to 4294967295
//   --dev          the developer panel on the menu
//   --script FILE  a play script to run on the virtual clock
//   --story NAME   an example story to play instead of the game (the page's packed stories)

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tp::runner {

struct LaunchOptions {
    std::uint32_t seed = 1;
    bool dev = false;
    std::string script;
    std::optional<std::string> story;  // given, even if empty
};

// One option the reader knows: its name, the value it takes (empty for a flag) and its help.
struct LaunchOption {
    std::string_view name;
    std::string_view value;
    std::string_view help;
};

// Every option the reader knows, in the order the help lists them.
std::span<const LaunchOption> LaunchOptionList();

// Reads the arguments (without the program's name) into `out`. False with one line saying why
// on the first argument it cannot take: an option it does not know, one given twice, one with
// no value, or a value out of its range. `out` keeps its defaults for what is not given.
bool ReadLaunchOptions(std::span<const std::string> args, LaunchOptions& out, std::string& error);

// A seed as the reader takes it: decimal digits only (a leading zero is still decimal), no sign,
// no blanks, at most 4294967295.
bool ReadSeed(std::string_view text, std::uint32_t& seed, std::string& error);

}  // namespace tp::runner
