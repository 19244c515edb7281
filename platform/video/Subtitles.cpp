/*
 * Finds, loads and looks up the subtitles of a clip. The lookup depends on the constructor's sort
 * by start time, which lets TextAt stop at the first cue that starts too late. SubtitleFileFor
 * says only whether a usable file exists, while SubtitleFileProblem explains an entry that is
 * there but unusable.
 */
#include "platform/video/Subtitles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tp::video {

Subtitles::Subtitles(std::vector<Cue> cues) : cues_(std::move(cues)) {
    // The sort is stable, so cues with the same start keep their given order and are joined in it.
    std::stable_sort(cues_.begin(), cues_.end(),
                     [](const Cue& a, const Cue& b) { return a.startMs < b.startMs; });
}

std::string Subtitles::TextAt(double seconds) const {
    // Written as a negated test so that NaN returns here too, before the conversion to an integer.
    if (!(seconds >= 0)) return {};
    // Past the latest time a cue can hold; keeps the conversion in range.
    const auto ms = static_cast<std::int64_t>(std::floor(std::min(seconds * 1000.0, 1e16)));
    // Cues that start later cannot show; an earlier one may still be on (cues may overlap).
    auto last = std::upper_bound(cues_.begin(), cues_.end(), ms,
                                 [](std::int64_t t, const Cue& c) { return t < c.startMs; });
    std::string text;
    for (auto it = cues_.begin(); it != last; ++it) {
        // A cue's end is exclusive. With cues 0 to 2000 and 1000 to 3000, 1.5 s shows both, but
        // 2.0 s gives ms = 2000 and shows only the second.
        if (ms >= it->endMs || it->text.empty()) continue;
        if (!text.empty()) text += '\n';
        text += it->text;
    }
    return text;
}

std::optional<std::filesystem::path> SubtitleFileFor(const std::filesystem::path& clip) {
    if (clip.empty() || !clip.has_filename()) return std::nullopt;
    auto file = clip;
    file.replace_extension(".vtt");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    return file;
}

std::optional<std::string> SubtitleFileProblem(const std::filesystem::path& clip) {
    namespace fs = std::filesystem;
    if (clip.empty() || !clip.has_filename()) return std::nullopt;
    auto file = clip;
    file.replace_extension(".vtt");
    std::error_code ec;
    // Looks at the entry itself without following a link, so a dangling link still counts as
    // present; the status call below follows it to its target.
    const fs::file_status link = fs::symlink_status(file, ec);
    if (ec || !fs::exists(link)) return std::nullopt;
    const fs::file_status target = fs::status(file, ec);
    std::string why;
    if (!fs::exists(target))
        why = "is a link to nothing";
    else if (fs::is_directory(target))
        why = "is a folder";
    else if (!fs::is_regular_file(target))
        why = "is not a regular file (a FIFO, socket or device)";
    else
        return std::nullopt;
    return file.string() + ": " + why + ", so the clip plays without subtitles";
}

Subtitles LoadSubtitles(const std::filesystem::path& file, std::vector<std::string>& problems) {
    std::string bytes, reason;
    // A failed read adds one problem and yields no cues, so the caller still gets a usable, empty
    // object.
    if (!ReadTextFile(file.string(), bytes, reason, kSubtitleFileLimit)) {
        problems.push_back(file.string() + ": cannot read the subtitle file: " + reason);
        return {};
    }
    auto doc = ParseWebVtt(bytes);
    for (const auto& p : doc.problems)
        problems.push_back(file.string() + ":" + std::to_string(p.line) + ": " + p.reason);
    return Subtitles(std::move(doc.cues));
}

}  // namespace tp::video
