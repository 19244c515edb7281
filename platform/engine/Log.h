#pragma once
// The log console: information, warning and error lines, delivered to pluggable sinks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tp {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warn", "error"

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Returns an id for RemoveSink. With no sink installed, lines go to stderr as
    // "tapeplay: LEVEL: LINE".
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Installs a sink for the lifetime of the object; handy in tests and front ends.
class ScopedLogSink {
public:
    explicit ScopedLogSink(Log::Sink sink) : id_(Log::AddSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::RemoveSink(id_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    int id_;
};

// Collects every line while alive.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture()
        : sink_([this](LogLevel l, std::string_view t) { lines.push_back({l, std::string(t)}); }) {}
    std::vector<Line> lines;
    bool Contains(LogLevel level, std::string_view text) const {
        for (const auto& l : lines)
            if (l.level == level && l.text == text) return true;
        return false;
    }
    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& l : lines) n += l.level == level ? 1 : 0;
        return n;
    }

private:
    ScopedLogSink sink_;
};

}  // namespace tp
