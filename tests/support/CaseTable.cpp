/*
 * Opens a JSON file and moves its "cases" array out to the caller, leaving the check of the rows
 * to them.
 */
#include "tests/support/CaseTable.h"

#include <fstream>

namespace tp::testing {

bool ReadCaseTable(const std::string& file, const std::string& what, nlohmann::json& cases,
                   std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open the " + what;
        return false;
    }
    // With exceptions off, malformed text gives a discarded value, which is no object and fails
    // the shape check.
    nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object() || !table.contains("cases") || !table["cases"].is_array()) {
        error = file + ": expected an object with a \"cases\" array";
        return false;
    }
    cases = std::move(table["cases"]);
    return true;
}

}  // namespace tp::testing
