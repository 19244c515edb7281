#include "game/AdBreak.h"

#include "ads/AdsManger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void ShowInterstitialAndLoad(tp::Component& caller, int sceneIndex) {
    if (AdsManger* ads = AdsManger::Instance.get()) {
        ads->showInterstitial();
    } else {
        // Traced as its own kind, so that a reader of the trace knows an ad was asked for.
        const tp::Engine& engine = caller.engine();
        tp::TraceEvent skipped = tp::TraceEvent::AdSkipped("the interstitial");
        if (engine.tracing()) {
            engine.Trace(std::move(skipped));
        } else {
            tp::Log::Write(skipped.level, skipped.text);
        }
    }
    caller.engine().LoadScene(sceneIndex);
}
