#pragma once
// The ad config: how each simulated network behaves. A JSON file:
//   { "primary":  { "load_latency": S, "fill": P, "display_fail": P, "ad_length": S,
//                   "init_latency": S (optional),
//                   "units": { "UNIT": { any of the four keys above }, ... } (optional) },
//     "fallback": { "load_latency": S, "fill": P, "display_fail": P, "ad_length": S } }
// S is seconds (ad_length above 0), P a probability from 0 to 1. Unknown keys are errors.

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/SceneFile.h"

namespace tp::adsdk {

struct AdBehaviour {
    double loadLatency = 1.0;  // seconds from a load request to its outcome
    double fill = 1.0;         // probability that a load succeeds
    double displayFail = 0.0;  // probability that a show fails
    double adLength = 5.0;     // seconds a shown ad stays before it closes by itself
};

struct AdBehaviourOverride {
    std::optional<double> loadLatency, fill, displayFail, adLength;
};

struct PrimaryConfig {
    AdBehaviour defaults;
    double initLatency = 0.25;  // seconds from Begin to `started`
    std::map<std::string, AdBehaviourOverride> units;
    // The behaviour of one unit: its overrides over the defaults.
    AdBehaviour For(const std::string& unit) const;
};

struct AdConfig {
    PrimaryConfig primary;
    AdBehaviour fallback;
};

// An ad config is a few networks and units; anything larger is not one.
inline constexpr SizeLimit kAdConfigLimit{std::size_t{1} << 20, "an ad config"};

// Reads the config; problems name the file and the JSON pointer of the key.
bool ParseAdConfig(const nlohmann::json& doc, const std::string& file, AdConfig& out,
                   std::vector<LoadProblem>& problems);
bool LoadAdConfig(const std::string& path, AdConfig& out, std::vector<LoadProblem>& problems);

}  // namespace tp::adsdk
