#pragma once
// A clip's subtitles: the WebVTT file beside it with the same name (Tape1Scene1.vtt next to
// Tape1Scene1.mp4), its cues looked up by the clip's time.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/TextFile.h"
#include "platform/video/WebVtt.h"

namespace tp::video {

class Subtitles {
public:
    Subtitles() = default;
    explicit Subtitles(std::vector<Cue> cues);

    // The text showing at this clip time, cues that overlap joined in start order; empty when
    // none shows.
    std::string TextAt(double seconds) const;
    bool empty() const { return cues_.empty(); }
    const std::vector<Cue>& cues() const { return cues_; }

private:
    std::vector<Cue> cues_;  // in start order
};

// The regular file beside the clip with its name and ".vtt", if there is one.
std::optional<std::filesystem::path> SubtitleFileFor(const std::filesystem::path& clip);

// Why what is named as the clip's subtitle file cannot be read as one (a folder, a FIFO or
// device, a link to nothing), as "FILE: reason"; nothing when there is none or it is regular.
std::optional<std::string> SubtitleFileProblem(const std::filesystem::path& clip);

// A clip's subtitles are kilobytes; far more is not a subtitle file.
inline constexpr SizeLimit kSubtitleFileLimit{std::size_t{8} << 20, "a subtitle file"};

// Reads a subtitle file; each problem is "FILE:LINE: reason" and the cues that read well stay.
Subtitles LoadSubtitles(const std::filesystem::path& file, std::vector<std::string>& problems);

}  // namespace tp::video
