// The deployment settings file (KEY=VALUE lines), which holds the ad network's secret key.
//
// Promises: no crash, hang or sanitizer report; every problem starts with the file's name and
// never shows a value: no token of a line's value that looks like a key (twelve characters or
// more, no blank, not part of any line's key, which a problem may name) appears in a problem.

#include <sstream>

#include "platform/engine/Settings.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;

namespace {

constexpr std::size_t kShortest = 12;  // shorter tokens may match a reason's own words

std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream words(text);
    for (std::string w; words >> w;)
        if (w.size() >= kShortest) out.push_back(w);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = fuzz::ScratchContent::Get().Write("secrets", data, size);
    Settings settings;
    std::vector<std::string> problems;
    settings.LoadFile(file, problems);

    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream lines(text);
    std::string keys;
    std::vector<std::string> values;
    for (std::string line; std::getline(lines, line);) {
        // A line without '=' may be a key pasted on its own: all of it counts as a value.
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys += line.substr(0, eq) + '\n';
        for (auto& t : Tokens(eq == std::string::npos ? line : line.substr(eq + 1)))
            values.push_back(std::move(t));
    }
    std::erase_if(values, [&](const std::string& v) { return keys.find(v) != std::string::npos; });
    for (const auto& p : problems) {
        fuzz::Check(p.rfind(file + ":", 0) == 0, "a problem starts with the file's name");
        const std::string reason = p.substr(file.size());
        for (const auto& v : values)
            fuzz::Check(reason.find(v) == std::string::npos, "a problem never shows a value");
    }
    return 0;
}
