#pragma once
// The one warning for a call meant for the ad manager while none is live (an interstitial, a
// developer panel's button): an event of its own kind in the trace when one is kept, so that a
// reader of the trace knows an ad was asked for, else a line in the log.

#include <string>

#include "platform/engine/Engine.h"

void WarnAdSkipped(const tp::Engine& engine, std::string call);
