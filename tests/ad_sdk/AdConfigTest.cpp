/*
 * Checks how the ad configuration is read, refused and installed. The first tests hand parsed JSON
 * straight to ParseAdConfig and compare values or the exact problem text. The later ones go
 * through the engine fixture, with files under a content root, to see that a bad file stops the
 * start and which missing file is an error. Problems are compared in their formatted form, so a
 * change of wording in the parser has to be made here too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/ad_sdk/AdConfig.h"
#include "platform/ad_sdk/AdNetworks.h"
#include "tests/ad_sdk/NetworkFixture.h"

namespace tp::testing {
namespace {

// Each unit overrides a single key, so the test can tell an overridden value from one inherited
// from the network. The numbers of the two networks differ where the test compares them.
constexpr const char* kGood = R"({
  "primary": {"load_latency": 1, "fill": 0.5, "display_fail": 0.1, "ad_length": 4,
              "units": {"a/b": {"fill": 0.25}, "c": {"ad_length": 9}}},
  "fallback": {"load_latency": 2, "fill": 0.75, "display_fail": 0, "ad_length": 3}})";

TEST(AdConfig, ReadsBothNetworksAndUnitOverrides) {
    adsdk::AdConfig config;
    std::vector<LoadProblem> problems;
    ASSERT_TRUE(adsdk::ParseAdConfig(nlohmann::json::parse(kGood), "ads.json", config, problems));
    // Unit "a/b" sets fill to 0.25 but no ad_length, so its length is the network's 4. A unit that
    // is not listed gets the network's own values, here a fill of 0.5.
    EXPECT_EQ(config.primary.For("a/b").fill, 0.25);
    EXPECT_EQ(config.primary.For("a/b").adLength, 4);
    EXPECT_EQ(config.primary.For("c").adLength, 9);
    EXPECT_EQ(config.primary.For("elsewhere").fill, 0.5);
    EXPECT_EQ(config.fallback.fill, 0.75);
    EXPECT_EQ(config.fallback.loadLatency, 2);
}

TEST(AdConfig, AMalformedConfigNamesTheKey) {
    // The keys of a valid network without its braces, so a case can append more keys, such as
    // "units", before closing the object.
    const std::string network =
        R"("load_latency": 1, "fill": 0.5, "display_fail": 0, "ad_length": 4)";
    // Starts with a comma and ends with two braces, the second closing the whole document. A case
    // that adds it must therefore leave its outer object open.
    const std::string fallback = R"(, "fallback": {)" + network + "}}";
    // Every document has one mistake, and the expected text gives its place as a JSON pointer. In
    // a pointer "~" is written "~0", so the unit "u~1" appears as "u~01". The pairs also pin the
    // limits: a load latency may be 0 but not -1, while an ad length of 0 is already refused.
    const struct {
        std::string doc;
        std::string problem;
    } cases[] = {
        {"[]", "ads.json: /: expected an object, found an array"},
        {R"({"primary": {)" + network + "}}", "ads.json: /: missing the key 'fallback'"},
        {R"({"primary": {"fill": 0.5, "display_fail": 0, "ad_length": 4})" + fallback,
         "ads.json: /primary: missing the key 'load_latency'"},
        {R"({"primary": {"load_latency": 1, "fill": 1.5, "display_fail": 0, "ad_length": 4})" +
             fallback,
         "ads.json: /primary/fill: expected a probability from 0 to 1, found 1.5"},
        {R"({"primary": {"load_latency": -1, "fill": 1, "display_fail": 0, "ad_length": 4})" +
             fallback,
         "ads.json: /primary/load_latency: expected 0 or more seconds up to 3600, found -1"},
        {R"({"primary": {"load_latency": 1, "fill": 1, "display_fail": 0, "ad_length": 0})" +
             fallback,
         "ads.json: /primary/ad_length: expected more than 0 seconds up to 3600, found 0"},
        {R"({"primary": {"load_latency": 1, "fill": "all", "display_fail": 0, "ad_length": 4})" +
             fallback,
         "ads.json: /primary/fill: expected a probability from 0 to 1, found a string"},
        {R"({"primary": {)" + network + R"(, "units": {"u~1": {"fil": 1}}})" + fallback,
         "ads.json: /primary/units/u~01/fil: unknown key 'fil'"},
        {R"({"primary": {)" + network + R"(, "units": []})" + fallback,
         "ads.json: /primary/units: expected an object, found an array"},
        {R"({"primary": {)" + network + R"(, "units": {"x": {"display_fail": 2}}})" + fallback,
         "ads.json: /primary/units/x/display_fail: expected a probability from 0 to 1, found 2"},
        {R"({"primary": {)" + network + R"(}, "fallback": {)" + network + R"(, "units": {}}})",
         "ads.json: /fallback/units: unknown key 'units'"},
        {R"({"primary": {)" + network + R"(}, "extra": 1)" + fallback,
         "ads.json: /extra: unknown key 'extra'"},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so the count below covers this document's problems alone.
        adsdk::AdConfig config;
        std::vector<LoadProblem> problems;
        EXPECT_FALSE(
            adsdk::ParseAdConfig(nlohmann::json::parse(c.doc), "ads.json", config, problems))
            << c.doc;
        // An assertion rather than an expectation, because the next line reads the first element
        // and an empty list has none.
        ASSERT_EQ(problems.size(), 1u) << c.doc;
        EXPECT_EQ(problems[0].Format(), c.problem);
    }
}

// Gives these tests a suite name of their own on the shared engine fixture.
class AdConfigInstall : public EngineFixture {};

TEST_F(AdConfigInstall, AMalformedFileStopsTheStartWithTheFileAndPlace) {
    // The texts are the start of the expected message, not all of it. In the second case 1e400 is
    // beyond the largest double, about 1.8e308, so the JSON parser itself fails, and column 30 is
    // where that number begins.
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"primary": {"fill": true}})",
         "/primary/fill: expected a probability from 0 to 1, found a bool"},
        {R"({"primary": {"load_latency": 1e400}})",
         "line 1, column 30: invalid JSON: number overflow"},
    };
    for (const auto& c : cases) {
        content.Write("ads.json", c.text);
        auto problems = Open({R"({"name": "s", "objects": []})"});
        const std::string expected = (content.root() / "ads.json").string() + ": " + c.problem;
        std::vector<std::string> formatted;
        for (const auto& p : problems) formatted.push_back(p.Format());
        // The first document also lacks required keys, so other problems may stand beside the
        // expected one; it is enough that one begins with the expected text. rfind with position 0
        // matches at the start of the string only.
        EXPECT_NE(std::find_if(formatted.begin(), formatted.end(),
                               [&](const std::string& f) { return f.rfind(expected, 0) == 0; }),
                  formatted.end())
            << ::testing::PrintToString(formatted);
        EXPECT_EQ(engine.buildOrder().size(), 0u) << "nothing was opened";
    }
}

TEST_F(AdConfigInstall, AnExplicitFileMustExistButTheContentDefaultMayBeMissing) {
    std::vector<LoadProblem> problems;
    // Nothing is written under this name, so the path leads to no file.
    const std::string missing = (content.root() / "elsewhere.json").string();
    EXPECT_FALSE(adsdk::InstallAdNetworks(engine, missing, 1, options.settings, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, missing);
    // A failed install must leave no network registered.
    EXPECT_EQ(engine.Service<adsdk::PrimaryAdNetwork>(), nullptr);

    // The list still holds the first call's problem, which would fail the empty check below.
    problems.clear();
    engine.SetContentRoot(content.root());
    // This test writes no ads.json, yet the install succeeds: a path equal to the content root's
    // default may be missing even when it is passed in full. The primary network is registered all
    // the same.
    EXPECT_TRUE(adsdk::InstallAdNetworks(engine, (content.root() / "ads.json").string(), 1,
                                         options.settings, problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_NE(engine.Service<adsdk::PrimaryAdNetwork>(), nullptr);
}

}  // namespace
}  // namespace tp::testing
