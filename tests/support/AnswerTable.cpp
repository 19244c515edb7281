/*
 * Turns the rows of a JSON case table into AnswerCase values. LoadAnswerTable gets the rows from
 * ReadCaseTable, checks the shape of each and has RawBytes decode its two byte strings. The first
 * bad row ends the load, and rows read before it stay in the output.
 */
#include "tests/support/AnswerTable.h"

#include "tests/support/CaseTable.h"

namespace tp::testing {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// JSON strings hold only valid Unicode; "\xHH" brings in the bytes that are not.
bool RawBytes(const std::string& written, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The bound keeps both digit reads inside the string. "\x4A" gives 4 * 16 + 10 = 74, the
        // letter J.
        if (written[i] == '\\' && i + 3 < written.size() && written[i + 1] == 'x') {
            const int hi = HexDigit(written[i + 2]);
            const int lo = HexDigit(written[i + 3]);
            if (hi < 0 || lo < 0) return false;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 3;
        } else if (written[i] == '\\') {
            // No other escape exists, so a literal backslash has to be written as \x5C.
            return false;
        } else {
            out.push_back(written[i]);
        }
    }
    return true;
}

}  // namespace

bool LoadAnswerTable(const std::string& file, std::vector<AnswerCase>& out, std::string& error) {
    nlohmann::json cases;
    if (!ReadCaseTable(file, "answer table", cases, error)) return false;
    std::size_t row = 0;
    for (const auto& c : cases) {
        AnswerCase parsed;
        // The object test comes first because value() throws on other types. A missing key yields
        // null and so fails its type test.
        const bool shaped = c.is_object() && c.value("what", nlohmann::json()).is_string() &&
                            c.value("text", nlohmann::json()).is_string() &&
                            c.value("lower", nlohmann::json()).is_string() &&
                            c.value("units", nlohmann::json()).is_number_unsigned();
        if (!shaped || !RawBytes(c["text"].get<std::string>(), parsed.text) ||
            !RawBytes(c["lower"].get<std::string>(), parsed.lower)) {
            error = file + ": /cases/" + std::to_string(row) +
                    ": expected what, text, lower (strings, \\xHH for a raw byte) and units";
            return false;
        }
        parsed.what = c["what"].get<std::string>();
        parsed.units = c["units"].get<std::size_t>();
        out.push_back(std::move(parsed));
        ++row;
    }
    return true;
}

}  // namespace tp::testing
