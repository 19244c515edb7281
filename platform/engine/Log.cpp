#include "platform/engine/Log.h"

#include <cstdio>
#include <utility>

namespace tp {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}

int& NextId() {
    static int id = 1;
    return id;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warn";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        // Standard error is shared with other programs' lines: each of ours says whose it is.
        std::fprintf(stderr, "tapeplay: %s: %.*s\n", LogLevelName(level),
                     static_cast<int>(line.size()), line.data());
        return;
    }
    // A sink may add or remove sinks; write to those present when the line began.
    auto snapshot = sinks;
    for (auto& entry : snapshot) entry.sink(level, line);
}

int Log::AddSink(Sink sink) {
    int id = NextId()++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

}  // namespace tp
