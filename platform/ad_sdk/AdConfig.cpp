#include "platform/ad_sdk/AdConfig.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/FieldCodec.h"

namespace tp::adsdk {

AdBehaviour PrimaryConfig::For(const std::string& unit) const {
    AdBehaviour b = defaults;
    auto it = units.find(unit);
    if (it == units.end()) return b;
    const AdBehaviourOverride& o = it->second;
    if (o.loadLatency) b.loadLatency = *o.loadLatency;
    if (o.fill) b.fill = *o.fill;
    if (o.displayFail) b.displayFail = *o.displayFail;
    if (o.adLength) b.adLength = *o.adLength;
    return b;
}

namespace {

constexpr double kMaxSeconds = 3600;

std::string PointerSegment(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

class Reader {
public:
    Reader(const std::string& file, std::vector<LoadProblem>& problems)
        : file_(file), problems_(problems) {}

    void Problem(const std::string& where, const std::string& message) {
        problems_.push_back({file_, where, message});
        ok_ = false;
    }
    bool ok() const { return ok_; }

    bool Object(const nlohmann::json& j, const std::string& where) {
        if (j.is_object()) return true;
        Problem(where.empty() ? "/" : where, "expected an object, found " + JsonTypeName(j));
        return false;
    }

    // A number of seconds; zero allowed unless positive is asked for.
    std::optional<double> Seconds(const nlohmann::json& j, const std::string& where, bool positive) {
        if (!j.is_number()) {
            Problem(where, "expected a number of seconds, found " + JsonTypeName(j));
            return std::nullopt;
        }
        double v = j.get<double>();
        if (!std::isfinite(v) || v < 0 || (positive && v == 0) || v > kMaxSeconds) {
            Problem(where, fmt::format("expected {} seconds up to {}, found {}",
                                       positive ? "more than 0" : "0 or more", kMaxSeconds, j.dump()));
            return std::nullopt;
        }
        return v;
    }

    std::optional<double> Probability(const nlohmann::json& j, const std::string& where) {
        if (!j.is_number()) {
            Problem(where, "expected a probability from 0 to 1, found " + JsonTypeName(j));
            return std::nullopt;
        }
        double v = j.get<double>();
        if (!std::isfinite(v) || v < 0 || v > 1) {
            Problem(where, "expected a probability from 0 to 1, found " + j.dump());
            return std::nullopt;
        }
        return v;
    }

    // One of the four behaviour keys; false when the key is not one of them.
    bool BehaviourKey(const std::string& key, const nlohmann::json& value, const std::string& where,
                      AdBehaviourOverride& out) {
        if (key == "load_latency") out.loadLatency = Seconds(value, where, false);
        else if (key == "fill") out.fill = Probability(value, where);
        else if (key == "display_fail") out.displayFail = Probability(value, where);
        else if (key == "ad_length") out.adLength = Seconds(value, where, true);
        else return false;
        return true;
    }

    // A network's section: the four keys, all required, plus what `extra` accepts.
    template <class Extra>
    AdBehaviour Network(const nlohmann::json& j, const std::string& where, Extra&& extra) {
        AdBehaviourOverride o;
        for (const auto& [key, value] : j.items()) {
            std::string at = where + "/" + PointerSegment(key);
            if (BehaviourKey(key, value, at, o)) continue;
            if (!extra(key, value, at)) Problem(at, "unknown key '" + key + "'");
        }
        AdBehaviour b;
        const struct {
            const char* key;
            const std::optional<double>& value;
            double& target;
        } required[] = {{"load_latency", o.loadLatency, b.loadLatency},
                        {"fill", o.fill, b.fill},
                        {"display_fail", o.displayFail, b.displayFail},
                        {"ad_length", o.adLength, b.adLength}};
        for (const auto& r : required) {
            if (r.value) r.target = *r.value;
            else if (!j.contains(r.key)) Problem(where, std::string("missing the key '") + r.key + "'");
        }
        return b;
    }

    void Units(const nlohmann::json& j, const std::string& where,
               std::map<std::string, AdBehaviourOverride>& out) {
        if (!Object(j, where)) return;
        for (const auto& [unit, overrides] : j.items()) {
            std::string at = where + "/" + PointerSegment(unit);
            if (!Object(overrides, at)) continue;
            AdBehaviourOverride o;
            for (const auto& [key, value] : overrides.items()) {
                std::string keyAt = at + "/" + PointerSegment(key);
                if (!BehaviourKey(key, value, keyAt, o)) Problem(keyAt, "unknown key '" + key + "'");
            }
            out[unit] = o;
        }
    }

private:
    const std::string& file_;
    std::vector<LoadProblem>& problems_;
    bool ok_ = true;
};

}  // namespace

bool ParseAdConfig(const nlohmann::json& doc, const std::string& file, AdConfig& out,
                   std::vector<LoadProblem>& problems) {
    Reader r(file, problems);
    if (!r.Object(doc, "")) return false;
    AdConfig config;
    for (const auto& [key, value] : doc.items()) {
        if (key != "primary" && key != "fallback") r.Problem("/" + PointerSegment(key), "unknown key '" + key + "'");
    }
    for (const char* network : {"primary", "fallback"}) {
        if (!doc.contains(network)) r.Problem("/", std::string("missing the key '") + network + "'");
    }
    if (doc.contains("primary") && r.Object(doc["primary"], "/primary")) {
        config.primary.defaults =
            r.Network(doc["primary"], "/primary",
                      [&](const std::string& key, const nlohmann::json& value, const std::string& at) {
                          if (key == "init_latency") {
                              if (auto v = r.Seconds(value, at, false)) config.primary.initLatency = *v;
                              return true;
                          }
                          if (key == "units") {
                              r.Units(value, at, config.primary.units);
                              return true;
                          }
                          return false;
                      });
    }
    if (doc.contains("fallback") && r.Object(doc["fallback"], "/fallback")) {
        config.fallback = r.Network(doc["fallback"], "/fallback",
                                    [](const std::string&, const nlohmann::json&, const std::string&) {
                                        return false;
                                    });
    }
    if (!r.ok()) return false;
    out = std::move(config);
    return true;
}

bool LoadAdConfig(const std::string& path, AdConfig& out, std::vector<LoadProblem>& problems) {
    nlohmann::json doc;
    if (!ReadJsonFile(path, path, doc, problems, kAdConfigLimit)) return false;
    return ParseAdConfig(doc, path, out, problems);
}

}  // namespace tp::adsdk
