/*
 * Turns the bytes of a subtitle file into a list of cues and a list of problems. ParseWebVtt
 * splits the bytes into numbered lines, and Reader groups those into blocks at the blank lines,
 * taking each block after the header as a note, a style or region block, or a cue. Timing and
 * Timestamp read a cue's times and PlainText cleans its text; they know nothing of line numbers,
 * so Reader adds them to what it reports. Lines are views into the caller's bytes, while the
 * returned document owns its text.
 */
#include "platform/video/WebVtt.h"

#include <utf8proc.h>

#include <optional>
#include <utility>

namespace tp::video {
namespace {

constexpr std::string_view kArrow = "-->";
// Nine digits of hours come to about 3.6e15 milliseconds, while 64 bits hold about 9.2e18.
constexpr int kMaxHourDigits = 9;  // keeps every time well inside 64 bits of milliseconds

// The text is a view into the input, without its line ending. The number counts from 1 and
// includes blank lines, so a reported line matches what an editor shows.
struct Line {
    std::string_view text;
    int number;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

// A keyword alone on its line or followed by a space or tab ("NOTE", "NOTE about this").
bool StartsWithWord(std::string_view line, std::string_view word) {
    // substr stops at the end of a shorter line, so such a line simply compares unequal. "NOTES"
    // is no match for "NOTE", since an S follows the word.
    return line.substr(0, word.size()) == word &&
           (line.size() == word.size() || IsSpace(line[word.size()]));
}

// Why a line cannot be read as UTF-8 text, or empty when it can.
std::string_view TextFault(std::string_view s) {
    auto* p = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
    auto left = static_cast<utf8proc_ssize_t>(s.size());
    while (left > 0) {
        utf8proc_int32_t cp = 0;
        utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
        // A result of zero or less also has to end the loop because p would not move forward.
        if (n <= 0) return "not valid UTF-8";
        if (cp == 0) return "contains a NUL byte";
        p += n;
        left -= n;
    }
    return {};
}

// Splits on CRLF, LF or CR, after a byte order mark.
std::vector<Line> SplitLines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<Line> lines;
    size_t begin = 0;
    int number = 1;
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') continue;
        lines.push_back({bytes.substr(begin, i - begin), number++});
        // CRLF must count as one ending. Taken as two, it would put an empty line after each line
        // and so end every block after its first line.
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n') ++i;
        begin = i + 1;
    }
    return lines;
}

// Reads a run of digits at pos; returns how many, and the value in out.
int Digits(std::string_view s, size_t& pos, std::int64_t& out, int max) {
    out = 0;
    int count = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
        // One digit too many returns max + 1 and leaves pos on that digit, so a caller comparing
        // the count sees the overrun: "123" with max 2 returns 3.
        if (count == max) return max + 1;
        out = out * 10 + (s[pos] - '0');
        ++pos;
        ++count;
    }
    return count;
}

// "mm:ss.ttt" or "h+:mm:ss.ttt", from pos; the reason it is not one goes to error.
std::optional<std::int64_t> Timestamp(std::string_view s, size_t& pos, std::string& error) {
    const std::string_view expected = "expected a time as mm:ss.ttt or hh:mm:ss.ttt";
    std::int64_t first = 0, second = 0, third = 0, millis = 0;
    int n = Digits(s, pos, first, kMaxHourDigits);
    if (n == 0 || pos >= s.size() || s[pos] != ':') {
        // A tenth digit stops Digits in front of a digit rather than a colon, so an overlong
        // number lands here as well and gets its own reason.
        error = n > kMaxHourDigits ? "a time is out of range" : expected;
        return std::nullopt;
    }
    // A first number of three or more digits, or above 59, can only be hours, so a second colon is
    // then required: "100:00.000" is refused, "100:00:00.000" is read.
    const bool hours = n > 2 || first > 59;
    ++pos;
    if (Digits(s, pos, second, 2) != 2) {
        error = expected;
        return std::nullopt;
    }
    std::int64_t h = 0, m = first, sec = second;
    // A second colon shifts the meaning of the numbers already read: in "01:02:03.456" the 01
    // becomes hours and the 02 minutes, while "01:02.456" keeps them as minutes and seconds.
    if (hours || (pos < s.size() && s[pos] == ':')) {
        if (pos >= s.size() || s[pos] != ':') {
            error = expected;
            return std::nullopt;
        }
        ++pos;
        if (Digits(s, pos, third, 2) != 2) {
            error = expected;
            return std::nullopt;
        }
        h = first;
        m = second;
        sec = third;
    }
    if (pos >= s.size() || s[pos] != '.') {
        error = expected;
        return std::nullopt;
    }
    ++pos;
    if (Digits(s, pos, millis, 3) != 3 || (pos < s.size() && IsDigit(s[pos]))) {
        error = "expected three digits of milliseconds";
        return std::nullopt;
    }
    if (m > 59 || sec > 59) {
        error = "minutes and seconds must be below 60";
        return std::nullopt;
    }
    // 01:02:03.456 gives ((1 * 60 + 2) * 60 + 3) * 1000 + 456 = 3723456.
    return ((h * 60 + m) * 60 + sec) * 1000 + millis;
}

void SkipSpaces(std::string_view s, size_t& pos) {
    while (pos < s.size() && IsSpace(s[pos])) ++pos;
}

// "start --> end [settings]"; settings are read past, since every cue is placed the same way.
bool Timing(std::string_view s, Cue& cue, std::string& error) {
    // Each step moves pos past what it has read. The cue is written only after all checks pass, so
    // a false return leaves its times unchanged.
    size_t pos = 0;
    SkipSpaces(s, pos);
    auto start = Timestamp(s, pos, error);
    if (!start) {
        error = "start time: " + error;
        return false;
    }
    const size_t beforeArrow = pos;
    SkipSpaces(s, pos);
    // An unmoved pos means no space or tab stood before the arrow, which the format requires.
    if (pos == beforeArrow || s.substr(pos, kArrow.size()) != kArrow) {
        error = "expected ' --> ' after the start time";
        return false;
    }
    pos += kArrow.size();
    const size_t afterArrow = pos;
    SkipSpaces(s, pos);
    if (pos == afterArrow) {
        error = "expected ' --> ' after the start time";
        return false;
    }
    auto end = Timestamp(s, pos, error);
    if (!end) {
        error = "end time: " + error;
        return false;
    }
    if (pos < s.size() && !IsSpace(s[pos])) {
        error = "expected a space before the cue settings";
        return false;
    }
    // Equal times are refused too, which keeps the rule that endMs is after startMs.
    if (*end <= *start) {
        error = "a cue must end after it starts";
        return false;
    }
    cue.startMs = *start;
    cue.endMs = *end;
    return true;
}

// Four bytes hold the longest UTF-8 sequence. The code points passed in come from the table in
// PlainText, so all of them can be encoded.
void AppendCodePoint(std::string& out, utf8proc_int32_t cp) {
    utf8proc_uint8_t buf[4];
    auto n = utf8proc_encode_char(cp, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

// Cue text without its markup: tags are dropped and the usual character references decoded.
std::string PlainText(std::string_view s) {
    static constexpr std::pair<std::string_view, utf8proc_int32_t> kEntities[] = {
        {"&amp;", '&'},   {"&lt;", '<'},    {"&gt;", '>'},     {"&quot;", '"'},
        {"&apos;", '\''}, {"&nbsp;", 0xA0}, {"&lrm;", 0x200E}, {"&rlm;", 0x200F},
    };
    std::string out;
    // The text cannot outgrow its source: even "&lrm;" shrinks, from five bytes to three.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            // A tag that is not closed on its line takes the rest of the line with it.
            i = close == std::string_view::npos ? s.size() : close + 1;
            continue;
        }
        // Each reference is decoded once and i moves past it, so "&amp;lt;" becomes "&lt;" and not
        // "<". An ampersand that starts none of the listed names is copied as it stands.
        if (s[i] == '&') {
            bool decoded = false;
            for (const auto& [name, cp] : kEntities) {
                if (s.substr(i, name.size()) == name) {
                    AppendCodePoint(out, cp);
                    i += name.size();
                    decoded = true;
                    break;
                }
            }
            if (decoded) continue;
        }
        out += s[i++];
    }
    while (!out.empty() && IsSpace(out.back())) out.pop_back();
    return out;
}

// Walks the blocks in file order and fills doc_. Read moves doc_ out at its end, so a Reader
// serves for one call.
class Reader {
public:
    explicit Reader(std::vector<Line> lines) : lines_(std::move(lines)) {}

    VttDocument Read() {
        if (lines_.empty() || !StartsWithWord(lines_[0].text, "WEBVTT")) {
            Problem(1, "a WebVTT file must begin with the line WEBVTT");
            return std::move(doc_);
        }
        size_t i = 0;
        // The first line is not blank, so this block starts there. Its other lines are header text
        // and are dropped.
        auto header = NextBlock(i);
        for (const auto& l : header)
            if (l.text.find(kArrow) != std::string_view::npos) {
                Problem(l.number, "a blank line must come between the header and the first cue");
                break;
            }
        // NextBlock returns an empty block only when no non-blank line is left, so that ends the
        // loop.
        for (auto block = NextBlock(i); !block.empty(); block = NextBlock(i)) ReadBlock(block);
        return std::move(doc_);
    }

private:
    // The next run of non-blank lines from i, or nothing at the end.
    std::vector<Line> NextBlock(size_t& i) {
        while (i < lines_.size() && IsBlank(lines_[i].text)) ++i;
        std::vector<Line> block;
        while (i < lines_.size() && (block.empty() || !IsBlank(lines_[i].text)))
            block.push_back(lines_[i++]);
        return block;
    }

    void Problem(int line, std::string reason) {
        doc_.problems.push_back({line, std::move(reason)});
    }

    void ReadBlock(const std::vector<Line>& block) {
        for (const auto& l : block) {
            // The whole block is checked before it is sorted by kind, so one bad byte drops the
            // block, a note included, and PlainText is given valid UTF-8 only.
            auto fault = TextFault(l.text);
            if (!fault.empty()) return Problem(l.number, std::string(fault));
        }
        const auto first = block.front().text;
        if (StartsWithWord(first, "NOTE")) return Note(block);
        if (StartsWithWord(first, "STYLE") || StartsWithWord(first, "REGION")) {
            if (seenCue_)
                Problem(block.front().number,
                        "STYLE and REGION blocks must come before the first cue");
            return;
        }
        ReadCue(block);
    }

    void Note(const std::vector<Line>& block) {
        for (const auto& l : block)
            if (l.text.find(kArrow) != std::string_view::npos)
                return Problem(l.number, "a NOTE must not contain -->");
    }

    void ReadCue(const std::vector<Line>& block) {
        // Set before any check, so even a cue that is then left out makes a later STYLE or REGION
        // block a problem.
        seenCue_ = true;
        // A first line without an arrow is taken as the cue's identifier, and the timing is then
        // expected on the second line.
        size_t t = block.front().text.find(kArrow) == std::string_view::npos ? 1 : 0;
        if (t >= block.size() || block[t].text.find(kArrow) == std::string_view::npos) {
            // A block of one line without an arrow has no second line, so its only line is
            // reported.
            const int at = t < block.size() ? block[t].number : block.back().number;
            return Problem(at, "expected a cue timing (start --> end)");
        }
        Cue cue;
        cue.line = block[t].number;
        std::string error;
        if (!Timing(block[t].text, cue, error)) return Problem(cue.line, error);
        // Equal start times are allowed. The comparison is with the last cue kept, so a cue that
        // was left out does not affect those after it.
        if (!doc_.cues.empty() && cue.startMs < doc_.cues.back().startMs)
            return Problem(cue.line, "cues must be in the order of their start times");
        for (size_t k = t + 1; k < block.size(); ++k) {
            const auto text = block[k].text;
            // An arrow in the text means the next cue's timing ran into this one; the whole block
            // is left out, its first cue included.
            if (text.find(kArrow) != std::string_view::npos)
                return Problem(block[k].number, "a blank line must come before the next cue");
            // The line break goes in before the text is known, so a line of markup alone between
            // two others stays as an empty line.
            if (k > t + 1) cue.text += '\n';
            cue.text += PlainText(text);
        }
        // Lines of markup only, at the end, read as nothing.
        while (!cue.text.empty() && (IsSpace(cue.text.back()) || cue.text.back() == '\n'))
            cue.text.pop_back();
        // Reached only when nothing above returned early. A cue with valid times and no text is
        // kept.
        doc_.cues.push_back(std::move(cue));
    }

    std::vector<Line> lines_;
    VttDocument doc_;
    bool seenCue_ = false;
};

}  // namespace

VttDocument ParseWebVtt(std::string_view bytes) {
    return Reader(SplitLines(bytes)).Read();
}

}  // namespace tp::video
