/*
 * Checks the launch-option reader against a JSON table of argument lists and their expected
 * outcomes. LoadLaunchTable turns the rows into LaunchCase values through ReadRow and stops at the
 * first malformed one. CheckLaunchCase then runs a case's arguments through
 * runner::ReadLaunchOptions and compares either the error text or the options read. An option that
 * a row leaves out keeps its LaunchOptions default, and that default is compared too.
 */
#include "tests/support/LaunchTable.h"

#include "tests/support/CaseTable.h"

namespace tp::testing {
namespace {

// Quotes a story that is set, so an empty one prints as '' and stays distinct from none.
std::string Shown(const std::optional<std::string>& story) {
    return story ? "'" + *story + "'" : "none";
}

bool ReadRow(const nlohmann::json& row, LaunchCase& c) {
    if (!row.is_object() || !row.value("what", nlohmann::json()).is_string() ||
        !row.value("args", nlohmann::json()).is_array())
        return false;
    c.what = row["what"].get<std::string>();
    for (const auto& arg : row["args"]) {
        if (!arg.is_string()) return false;
        c.args.push_back(arg.get<std::string>());
    }
    // An error row ends here, so option keys beside the error are not looked at. The text may not
    // be empty, because an empty c.error tells CheckLaunchCase that the read should succeed.
    if (row.contains("error")) {
        if (!row["error"].is_string() || row["error"].get<std::string>().empty()) return false;
        c.error = row["error"].get<std::string>();
        return true;
    }
    if (row.contains("seed")) {
        const auto& seed = row["seed"];
        // The range is checked in 64 bits before narrowing: 4294967296 is refused instead of
        // wrapping to 0.
        if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() > UINT32_MAX) return false;
        c.read.seed = seed.get<std::uint32_t>();
    }
    if (row.contains("dev")) {
        if (!row["dev"].is_boolean()) return false;
        c.read.dev = row["dev"].get<bool>();
    }
    if (row.contains("script")) {
        if (!row["script"].is_string()) return false;
        c.read.script = row["script"].get<std::string>();
    }
    if (row.contains("story") && !row["story"].is_null()) {
        if (!row["story"].is_string()) return false;
        c.read.story = row["story"].get<std::string>();
    }
    return true;
}

}  // namespace

bool LoadLaunchTable(const std::string& file, std::vector<LaunchCase>& out, std::string& error) {
    nlohmann::json cases;
    if (!ReadCaseTable(file, "launch-options table", cases, error)) return false;
    std::size_t row = 0;
    for (const auto& r : cases) {
        LaunchCase c;
        if (!ReadRow(r, c)) {
            // Rows count from 0, so the third is /cases/2. Rows read before the bad one are
            // already in out.
            error = file + ": /cases/" + std::to_string(row) +
                    ": expected what, args (strings), and error or seed, dev, script, story";
            return false;
        }
        out.push_back(std::move(c));
        ++row;
    }
    return true;
}

std::string CheckLaunchCase(const LaunchCase& c) {
    runner::LaunchOptions read;
    std::string error;
    const bool ok = runner::ReadLaunchOptions(c.args, read, error);
    if (!c.error.empty()) {
        if (ok) return "read, but expected the error: " + c.error;
        return error == c.error ? "" : "the error is '" + error + "', expected '" + c.error + "'";
    }
    if (!ok) return "refused: " + error;
    // Each difference starts with a space, so several join into one line such as "read as seed 5
    // (expected 7) dev on".
    std::string diff;
    if (read.seed != c.read.seed)
        diff += " seed " + std::to_string(read.seed) + " (expected " + std::to_string(c.read.seed) +
                ")";
    if (read.dev != c.read.dev) diff += std::string(" dev ") + (read.dev ? "on" : "off");
    if (read.script != c.read.script) diff += " script '" + read.script + "'";
    if (read.story != c.read.story) diff += " story " + Shown(read.story);
    return diff.empty() ? "" : "read as" + diff;
}

}  // namespace tp::testing
