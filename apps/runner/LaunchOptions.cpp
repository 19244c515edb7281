/*
 * Turns launch arguments into a LaunchOptions, driven by one table that also serves the help.
 * ReadLaunchOptions splits each argument at its first equals sign, looks the name up in the table,
 * rejects repeats, and then stores the value, with ReadSeed checking the seed. Reading stops at
 * the first error, and options stored before it remain in the output.
 */
#include "apps/runner/LaunchOptions.h"

#include <array>
#include <charconv>
#include <set>

namespace tp::runner {
namespace {

// An empty value name marks a flag. A new option needs a branch in ReadLaunchOptions as well,
// since its last else stores whatever is left as the story.
constexpr std::array<LaunchOption, 4> kOptions{{
    {"--seed", "N", "Seed of the random generators (default 1)"},
    {"--dev", "", "Show the developer panel on the menu"},
    {"--script", "FILE", "Play script for --headless (FILE, or - for stdin)"},
    {"--story", "NAME", "Play the packed example story NAME instead of the game"},
}};

const LaunchOption* Find(std::string_view name) {
    for (const auto& option : kOptions)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

std::span<const LaunchOption> LaunchOptionList() {
    return kOptions;
}

bool ReadSeed(std::string_view text, std::uint32_t& seed, std::string& error) {
    const std::string quoted = "'" + std::string(text) + "'";
    if (text.empty()) {
        error = "the seed is empty; give a whole number from 0 to 4294967295";
        return false;
    }
    // Checked ahead of from_chars, which would read "12x" as 12 and stop. With digits alone left,
    // the failure below means overflow, as with 4294967296.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            error = "the seed " + quoted + " is not a whole number from 0 to 4294967295";
            return false;
        }
    }
    std::uint32_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (fault != std::errc() || end != text.data() + text.size()) {
        error = "the seed " + quoted + " is past 4294967295, the largest seed";
        return false;
    }
    seed = value;
    return true;
}

bool ReadLaunchOptions(std::span<const std::string> args, LaunchOptions& out, std::string& error) {
    std::set<std::string_view> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--seed=5" is "--seed 5", as command lines take it.
        const std::string_view arg = args[i];
        const std::size_t equals = arg.find('=');
        // Without an equals sign the position is npos, and substr then yields the whole argument.
        const std::string_view name = arg.substr(0, equals);
        const LaunchOption* option = Find(name);
        // A flag takes no value, so "--dev=1" is refused as unknown.
        if (option == nullptr || (option->value.empty() && equals != std::string_view::npos)) {
            error = "unknown option '" + std::string(arg) + "'";
            return false;
        }
        // A second value would silently win over the first.
        if (!given.insert(option->name).second) {
            error = std::string(name) + " is given twice; give it once";
            return false;
        }
        if (option->name == "--dev") {
            out.dev = true;
            continue;
        }
        if (equals == std::string_view::npos && i + 1 >= args.size()) {
            error = std::string(name) + " needs a value (" + std::string(option->value) + ")";
            return false;
        }
        // The next argument is taken as it stands, even if it looks like an option: "--script
        // --dev" names a file "--dev". "--story=" gives an empty value.
        const std::string value(equals == std::string_view::npos ? std::string_view(args[++i])
                                                                 : arg.substr(equals + 1));
        if (option->name == "--seed") {
            if (!ReadSeed(value, out.seed, error)) return false;
        } else if (option->name == "--script") {
            out.script = value;
        } else {
            out.story = value;
        }
    }
    return true;
}

}  // namespace tp::runner
