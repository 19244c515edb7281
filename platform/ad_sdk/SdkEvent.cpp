/*
 * Spells event arguments for the trace; an empty string becomes two quote marks, because Raise
 * leaves out empty parts.
 */
#include "platform/ad_sdk/SdkEvent.h"

namespace tp::adsdk {

std::string TraceText(const std::string& text) { return text.empty() ? std::string("\"\"") : text; }

std::string TraceText(int value) { return std::to_string(value); }

std::string TraceText(const Reward& r) { return TraceText(r.label) + " " + std::to_string(r.amount); }

}  // namespace tp::adsdk
