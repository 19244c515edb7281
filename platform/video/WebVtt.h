#pragma once
// A strict WebVTT reader: the header, cue timings and cue text. NOTE, STYLE and REGION blocks
// are skipped, cue settings are read past, and markup is reduced to plain text. A block that
// breaks the format is left out and reported with its line, so one bad cue loses only itself.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tp::video {

struct Cue {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;  // always after startMs
    std::string text;        // plain text; lines separated by '\n'
    int line = 0;            // the line of its timing
};

struct VttProblem {
    int line = 0;  // 1-based
    std::string reason;
};

struct VttDocument {
    std::vector<Cue> cues;  // in file order, which is start order
    std::vector<VttProblem> problems;
};

// Any bytes in, never a throw; a document with no problems is a valid file.
VttDocument ParseWebVtt(std::string_view bytes);

}  // namespace tp::video
