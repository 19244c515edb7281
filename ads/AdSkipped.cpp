/*
 * Builds one event and sends it to the trace, or its level and text to the log.
 */
#include "ads/AdSkipped.h"

#include <utility>

#include "platform/engine/Log.h"

void WarnAdSkipped(const tp::Engine& engine, std::string call) {
    tp::TraceEvent skipped = tp::TraceEvent::AdSkipped(std::move(call));
    if (engine.tracing()) {
        engine.Trace(std::move(skipped));
    } else {
        tp::Log::Write(skipped.level, skipped.text);
    }
}
