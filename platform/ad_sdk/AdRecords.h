#pragma once
// The records the ad networks hand to their event subscribers, and their error codes.

#include <string>

namespace tp::adsdk {

// Error codes of both networks.
enum ErrorCode : int {
    kNoFill = 1,          // the network had no ad to give
    kInvalidKey = 2,      // the key is set but is not a well-formed key
    kInvalidUnit = 3,     // an empty unit id
    kNotInitialized = 4,  // a load before the network was started
    kDisplayFailed = 5,   // the ad could not be presented
    kScreenBusy = 6,      // another ad already covers the screen
};

// What the primary network reports once it has started.
struct SdkConfiguration {
    bool testMode = false;  // no key: only test ads are served
};

// Which ad was served, and by whom.
struct AdInfo {
    std::string unitId;
    std::string network;  // the name of the demand source
    bool testAd = false;
};

struct ErrorInfo {
    int code = 0;
    std::string message;
};

struct Reward {
    std::string label;
    int amount = 0;
};

// The fallback network's error record.
struct FallbackError {
    std::string description;
    int code = 0;
};

}  // namespace tp::adsdk
