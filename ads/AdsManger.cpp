/*
 * Runs ads over two optional networks held as engine services. Start-up configures both and
 * subscribes to their events; from then on those events drive the reloads and retries. The primary
 * network's started event leads to InitializeInterstitialAds, while the rewarded handlers are
 * connected only by a call to InitializeRewardedAds, which start-up does not make. Failed loads go
 * through RetryLater, which schedules a reload by name, and a successful load resets the matching
 * counter.
 */
#include "ads/AdsManger.h"

#include <algorithm>
#include <cmath>

#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

using tp::adsdk::AdInfo;
using tp::adsdk::ErrorInfo;
using tp::adsdk::FallbackError;
using tp::adsdk::Reward;
using tp::adsdk::SdkConfiguration;

tp::Handle<AdsManger> AdsManger::Instance;

namespace {
constexpr const char* kKeySetting = "TAPEPLAY_PRIMARY_SDK_KEY";
}

// Looked up afresh on every call, and null when the engine has no such service, so callers test
// the result before using it.
tp::adsdk::PrimaryAdNetwork* AdsManger::primary() const {
    return engine().Service<tp::adsdk::PrimaryAdNetwork>();
}

tp::adsdk::FallbackAdNetwork* AdsManger::fallback() const {
    return engine().Service<tp::adsdk::FallbackAdNetwork>();
}

// --- lifecycle -------------------------------------------------------------------------------

void AdsManger::Awake() {
    Instance = this;
    // Read at wake because InitializeSdks, begun in Start, hands the value to the primary network.
    if (const auto* settings = engine().Service<tp::Settings>()) ufUzwMmx = settings->GetOr(kKeySetting, "");
}

void AdsManger::Start() { StartRoutine(InitializeSdks()); }

// The event handlers capture a bare this pointer, so an event delivered after destruction would
// call into a dead object if the subscriptions stayed.
void AdsManger::OnDestroy() {
    // Delayed calls and the start-up routine end with the component; events are dropped here.
    if (auto* p = primary()) p->UnsubscribeAll(*this);
    if (auto* f = fallback()) f->UnsubscribeAll(*this);
}

tp::Routine AdsManger::InitializeSdks() {
    co_await tp::WaitSeconds{0};
    if (auto* p = primary()) {
        p->ProvideKey(ufUzwMmx);
        p->FlagAgeRestricted(false);
        p->FlagNoDataSale(false);
        // Subscribed before Begin, so that a started event raised during or right after that call
        // still finds its handler.
        p->started.Subscribe(*this, [this](const SdkConfiguration& c) { onSdkInitialized(c); });
        p->Begin();
        // The first-choice unit is requested without waiting for the started event;
        // LoadAllInterstitials later asks for it again together with the other two.
        p->FetchInterstitial(primaryInter3);
    }
    if (auto* f = fallback()) {
        // The receiver object exists once anything has used the fallback network, which
        // then needs no second set-up.
        if (engine().Find(tp::adsdk::FallbackAdNetwork::kReceiverName) == nullptr)
            f->Agent().Setup(fallbackAppKey, {fallbackInter1, fallbackInter2});
        // Another user of the network may already have an interstitial loaded, in which case no
        // new one is requested.
        if (!f->Agent().HasInterstitial()) f->Agent().FetchInterstitial();
        f->Agent().interstitialShowFailed.Subscribe(
            *this, [this](const FallbackError& e) { onInterstitialAdShowFailed(e); });
    }
}

// --- set-up ----------------------------------------------------------------------------------

void AdsManger::onSdkInitialized(const SdkConfiguration&) { InitializeInterstitialAds(); }

// Runs when the primary network reports that it has started. The handlers are connected first and
// the loads requested last, so the outcome of those loads reaches the retry logic.
void AdsManger::InitializeInterstitialAds() {
    auto* p = primary();
    if (p == nullptr) return;
    p->interstitialLoaded.Subscribe(*this, [this](const std::string& u) { onInterstitialLoaded(u); });
    p->interstitialLoadFailed.Subscribe(
        *this, [this](const std::string& u, int code) { onInterstitialLoadFailed(u, code); });
    p->interstitialDisplayed.Subscribe(
        *this, [this](const std::string& u, const AdInfo& i) { onInterstitialDisplayed(u, i); });
    p->interstitialDisplayFailed.Subscribe(
        *this, [this](const std::string& u, const ErrorInfo& e, const AdInfo& i) {
            onInterstitialDisplayFailed(u, e, i);
        });
    p->rewardReceivedWithInfo.Subscribe(
        *this, [this](const std::string& u, const Reward& r, const AdInfo& i) {
            onRewardReceivedWithInfo(u, r, i);
        });
    p->interstitialHidden.Subscribe(*this, [this](const std::string& u) { onInterstitialHidden(u); });
    LoadAllInterstitials();
}

// Connects the rewarded handlers, then requests the first video. Until this has run, a failed
// rewarded load is not retried and rewardedRetryAttempt does not change, because both depend on
// these subscriptions.
void AdsManger::InitializeRewardedAds() {
    auto* p = primary();
    if (p == nullptr) return;
    p->rewardedLoaded.Subscribe(*this, [this](const std::string& u) { onRewardedLoaded(u); });
    p->rewardedLoadFailed.Subscribe(
        *this, [this](const std::string& u, int code) { onRewardedLoadFailed(u, code); });
    p->rewardedDisplayFailed.Subscribe(
        *this, [this](const std::string& u, int code) { onRewardedDisplayFailed(u, code); });
    p->rewardedDisplayed.Subscribe(*this, [this](const std::string& u) { onRewardedDisplayed(u); });
    p->rewardedClicked.Subscribe(*this, [this](const std::string& u) { onRewardedClicked(u); });
    p->rewardedHidden.Subscribe(*this, [this](const std::string& u) { onRewardedHidden(u); });
    p->rewardReceived.Subscribe(
        *this, [this](const std::string& u, const Reward& r) { onRewardReceived(u, r); });
    LoadRewardedVideo();
}

// --- interstitials ---------------------------------------------------------------------------

void AdsManger::showInterstitial() {
    auto* p = primary();
    if (p != nullptr) {
        // The first ready unit ends the search. With unit 3 not ready but units 2 and 1 ready,
        // unit 2 is shown, unit 1 stays loaded and the fallback is not consulted.
        for (const std::string* unit : {&primaryInter3, &primaryInter2, &primaryInter1}) {
            if (p->HasInterstitial(*unit)) {
                p->PresentInterstitial(*unit);
                return;
            }
        }
    }
    // A true result also means that fallback() is not null, which the next line relies on. When it
    // is false, the call ends with nothing shown and no load requested.
    if (IsInterstitialAvailable()) {
        fallback()->Agent().PresentInterstitial(fallbackInter1);
        if (p != nullptr) p->FetchInterstitial(primaryInter3);
    }
}

// Speaks for the fallback network only: a ready primary unit does not make this true.
bool AdsManger::IsInterstitialAvailable() {
    auto* f = fallback();
    return f != nullptr && f->Agent().HasInterstitial();
}

// Requests the fallback's interstitial only; the primary units are loaded by LoadAllInterstitials.
void AdsManger::loadInters() {
    if (auto* f = fallback()) f->Agent().FetchInterstitial();
}

void AdsManger::onInterstitialAdShowFailed(const FallbackError&) {
    if (auto* f = fallback()) f->Agent().PresentInterstitial(fallbackInter2);
}

void AdsManger::LoadAllInterstitials() {
    auto* p = primary();
    if (p == nullptr) return;
    p->FetchInterstitial(primaryInter3);
    p->FetchInterstitial(primaryInter2);
    p->FetchInterstitial(primaryInter1);
}

// The three primary units share this counter, so a single unit that loads puts the next failure
// back to the shortest delay, even if the other two keep failing.
void AdsManger::onInterstitialLoaded(const std::string&) { interstitialRetryAttempt = 0; }

void AdsManger::onInterstitialLoadFailed(const std::string&, int) {
    RetryLater(interstitialRetryAttempt, "LoadAllInterstitials");
}

void AdsManger::onInterstitialDisplayed(const std::string& unit, const AdInfo&) {
    tp::Log::Info("Dispayeeed" + unit);
}

void AdsManger::onInterstitialDisplayFailed(const std::string& unit, const ErrorInfo&, const AdInfo&) {
    if (auto* p = primary()) p->PresentInterstitial(unit == primaryInter3 ? primaryInter2 : primaryInter1);
    LoadAllInterstitials();
}

void AdsManger::onRewardReceivedWithInfo(const std::string&, const Reward&, const AdInfo&) {}

void AdsManger::onInterstitialHidden(const std::string&) { LoadAllInterstitials(); }

// --- rewarded video --------------------------------------------------------------------------

void AdsManger::ShowRewardedVideo() {
    auto* p = primary();
    if (p == nullptr) return;
    // With no video ready, this call starts a load and shows nothing. The video is not shown by
    // itself once loaded; it takes another call.
    if (p->HasRewarded(RewardedadUnitId)) p->PresentRewarded(RewardedadUnitId);
    else LoadRewardedVideo();
}

void AdsManger::LoadRewardedVideo() {
    if (auto* p = primary()) p->FetchRewarded(RewardedadUnitId);
}

void AdsManger::onRewardedLoaded(const std::string&) { rewardedRetryAttempt = 0; }

void AdsManger::onRewardedLoadFailed(const std::string&, int) {
    RetryLater(rewardedRetryAttempt, "LoadRewardedVideo");
}

// A display failure reloads at once, without RetryLater's delay and without counting as a failed
// load.
void AdsManger::onRewardedDisplayFailed(const std::string&, int) { LoadRewardedVideo(); }
void AdsManger::onRewardedDisplayed(const std::string&) {}
void AdsManger::onRewardedClicked(const std::string&) {}
void AdsManger::onRewardedHidden(const std::string&) {}
void AdsManger::onRewardReceived(const std::string&, const Reward&) {}

// --- retries ---------------------------------------------------------------------------------

void AdsManger::RetryLater(int& attempts, const char* reloadOp) {
    attempts = attempts < 1000000 ? attempts + 1 : attempts;  // a run of failures never wraps
    // A failure during a pending wait raises the counter but does not move the reload. If all
    // three interstitial units fail from a counter of 0, the first schedules a reload in 2 s and
    // the other two bring the count to 3, so the first failure of the next round makes it 4 and
    // waits 16 s.
    if (IsInvoking(reloadOp)) return;
    // The counter is raised before this line, so the delays run 2, 4, 8, 16, 32 and 64 s, and stay
    // at 64 s from the sixth counted failure on.
    const double delay = std::pow(2.0, std::min(6, attempts));
    Invoke(reloadOp, static_cast<float>(delay));
}

// --- banner and diagnostics ------------------------------------------------------------------

void AdsManger::ShowBanner() {
    if (auto* p = primary()) p->RevealBanner(BanneradUnitId);
    // Written with or without a primary network, so the line records the request and not that a
    // banner is visible.
    tp::Log::Info("show banner");
}

void AdsManger::HideBanner() {
    if (auto* p = primary()) p->ConcealBanner(BanneradUnitId);
    tp::Log::Info("hide banner");
}

void AdsManger::TestIntegration() {
    if (auto* p = primary()) p->OpenDiagnostics();
}
