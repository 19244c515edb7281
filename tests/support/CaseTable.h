#pragma once
// A table of cases that the desktop tests and the web build both check: a JSON file whose
// object holds a "cases" array, one row a case.

#include <nlohmann/json.hpp>
#include <string>

namespace tp::testing {

// Reads the file's "cases" array into `cases`. False with a reason naming the file (and the
// table, `what`) when it cannot be opened or is not so shaped.
bool ReadCaseTable(const std::string& file, const std::string& what, nlohmann::json& cases,
                   std::string& error);

}  // namespace tp::testing
