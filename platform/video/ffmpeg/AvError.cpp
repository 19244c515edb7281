/*
 * Turns FFmpeg's error codes into text and sets up its log, which is shared by the whole process.
 * Once PrefixedLine is installed, FFmpeg calls it for its log output.
 */
#include "platform/video/ffmpeg/AvError.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace tp::video {
namespace {

constexpr size_t kLongestLine = 4096;

// FFmpeg writes a line in pieces, from any thread: each thread gathers its own.
void PrefixedLine(void* object, int level, const char* format, va_list args) {
    // An installed callback is called for every level, so without this test the quiet level would
    // silence nothing.
    if (level > av_log_get_level()) return;
    thread_local int printPrefix = 1;
    thread_local std::string pending;
    char piece[1024];
    va_list copy;
    va_copy(copy, args);
    av_log_format_line2(object, level, format, copy, piece, sizeof piece, &printPrefix);
    va_end(copy);
    pending += piece;
    if (pending.empty() || (pending.back() != '\n' && pending.size() < kLongestLine)) return;
    if (pending.back() != '\n') pending += '\n';
    const std::string line = "tapeplay: ffmpeg: " + pending;
    pending.clear();
    // One write for the whole line keeps lines from different threads from mixing.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

std::string AvErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

void SilenceFfmpegLog() {
    av_log_set_level(AV_LOG_QUIET);
}

void PrefixFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(PrefixedLine); });
}

}  // namespace tp::video
