// The WebVTT reader and the cue lookup, on any bytes. Promises beyond no crash:
//  - every cue ends after it starts, cues come in start order, and each names a line of the
//    file; every problem names a line of the file and says, on one line, what is wrong;
//  - cue text is valid UTF-8: no NUL, no line end but '\n', no space at its end;
//  - a file read with no problem, written out again from its cues, reads back to the same
//    cues;
//  - at its start time each cue's text is part of what shows.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/video/Subtitles.h"
#include "platform/video/WebVtt.h"
#include "tests/fuzz/FuzzContent.h"

using namespace tp;
using fuzz::Check;

namespace {

int LineCount(std::string_view bytes) {
    int lines = 1;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        if (bytes[i] == '\n' || bytes[i] == '\r') ++lines;
    }
    return lines;
}

// Well-formed UTF-8 by the Unicode standard's table of byte sequences.
bool ValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b < 0x80) {
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF)
            n = 1;
        else if (b == 0xE0)
            n = 2, lo = 0xA0;
        else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
            n = 2;
        else if (b == 0xED)
            n = 2, hi = 0x9F;
        else if (b == 0xF0)
            n = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3)
            n = 3;
        else if (b == 0xF4)
            n = 3, hi = 0x8F;
        else
            return false;
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n + 1;
    }
    return true;
}

std::string Time(std::int64_t ms) {
    char out[40];
    std::snprintf(out, sizeof out, "%lld:%02lld:%02lld.%03lld",
                  static_cast<long long>(ms / 3600000), static_cast<long long>(ms / 60000 % 60),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    return out;
}

// Cue text as a file holds it: the characters markup and timings read, escaped.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";  // "-->" in a cue's text would end it
        else
            out += c;
    }
    return out;
}

// Lines of text that would read as something else once written out: a blank line ends a cue.
bool Writable(const video::Cue& cue) {
    size_t start = 0;
    for (;;) {
        const size_t end = cue.text.find('\n', start);
        const std::string_view line =
            std::string_view(cue.text).substr(start, end == std::string::npos ? end : end - start);
        if (line.find_first_not_of(" \t") == std::string_view::npos) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const video::VttDocument doc = video::ParseWebVtt(bytes);
    const int lines = LineCount(bytes);
    for (const auto& p : doc.problems) {
        Check(p.line >= 1 && p.line <= lines, "a problem names a line of the file");
        Check(!p.reason.empty() && p.reason.find('\n') == std::string::npos,
              "a problem says on one line what is wrong");
    }
    for (size_t i = 0; i < doc.cues.size(); ++i) {
        const video::Cue& cue = doc.cues[i];
        Check(cue.startMs >= 0 && cue.endMs > cue.startMs, "a cue ends after it starts");
        Check(i == 0 || doc.cues[i - 1].startMs <= cue.startMs, "cues come in start order");
        Check(cue.line >= 1 && cue.line <= lines, "a cue names a line of the file");
        Check(ValidUtf8(cue.text), "cue text is valid UTF-8");
        Check(cue.text.find_first_of(std::string_view("\0\r", 2)) == std::string::npos,
              "cue text holds no NUL and no carriage return");
        Check(cue.text.empty() ||
                  (cue.text.back() != ' ' && cue.text.back() != '\t' && cue.text.back() != '\n'),
              "cue text ends in no space");
    }

    const video::Subtitles subtitles(doc.cues);
    // Half a millisecond in, where a double still tells the milliseconds apart.
    for (const video::Cue& cue : doc.cues)
        if (cue.startMs < 1'000'000'000'000)
            Check(subtitles.TextAt((static_cast<double>(cue.startMs) + 0.5) / 1000.0)
                          .find(cue.text) != std::string::npos,
                  "at its start a cue's text shows");

    if (!doc.problems.empty()) return 0;
    bool writable = true;
    std::string again = "WEBVTT\n";
    for (const video::Cue& cue : doc.cues) {
        writable = writable && Writable(cue);
        again +=
            "\n" + Time(cue.startMs) + " --> " + Time(cue.endMs) + "\n" + Escaped(cue.text) + "\n";
    }
    if (!writable) return 0;
    const video::VttDocument reread = video::ParseWebVtt(again);
    Check(reread.problems.empty(), "a clean file written out again reads with no problem");
    Check(reread.cues.size() == doc.cues.size(), "a clean file reads back to as many cues");
    for (size_t i = 0; i < doc.cues.size() && i < reread.cues.size(); ++i)
        Check(reread.cues[i].startMs == doc.cues[i].startMs &&
                  reread.cues[i].endMs == doc.cues[i].endMs &&
                  reread.cues[i].text == doc.cues[i].text,
              "a clean file reads back to the same cues");
    return 0;
}
