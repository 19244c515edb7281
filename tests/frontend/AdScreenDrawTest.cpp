// Ad screens in the frame's draw list, painted from what the network that shows them says:
// each simulated network's screen reads as it always has, and a network the game does not
// ship is painted by its own name, look and countdown.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "platform/ad_sdk/AdOnScreen.h"
#include "platform/ad_sdk/FallbackAdNetwork.h"
#include "platform/ad_sdk/PrimaryAdNetwork.h"
#include "platform/frontend/FrameComposer.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

using Texts = std::vector<std::string>;

// Ten pixels a byte, lines four pixels taller than the font.
class FixedMeasure : public TextMeasure {
public:
    // Width depends on the byte count alone, so layout does not vary with the fonts of the machine
    // that runs the test.
    int Width(const std::string& text, int) override { return 10 * static_cast<int>(text.size()); }
    int LineHeight(int pixelSize) override { return pixelSize + 4; }
};

// The green part, 0.4, is 102 of 255, which is the value the stripe is compared with further down.
constexpr Color kThirdAccent{1, 0.4f, 0, 1};

// A network only this test knows, showing its ad through the networks' shared logic.
class ThirdNetwork {
public:
    ThirdNetwork(Engine& engine, adsdk::AdScreens& screens)
        : clock_(engine), ad_(screens, clock_) {}
    // Hands the screen's texts and look to the shared logic and returns its answer, so false means
    // that no ad was opened.
    bool Show(double length) {
        adsdk::AdScreen screen;
        screen.network = "third";
        screen.name = "Third network";
        screen.unit = "spot-7";
        screen.look = {"Partner offer", kThirdAccent};
        return ad_.Open(std::move(screen), length);
    }
    // Must run every frame for the ad to count down and close; the fixture's frame hook does this.
    void Tick() {
        clock_.Run();
        ad_.Run();
    }

private:
    // Declared before ad_, which is given a reference to it: members are built in this order and
    // destroyed in reverse.
    adsdk::NetworkClock clock_;
    adsdk::AdOnScreen ad_;
};

class AdScreenDraw : public testing::EngineFixture {
protected:
    AdScreenDraw() {
        Start({R"({"name": "empty", "objects": []})"});
        screens = engine.Service<adsdk::AdScreens>();
        // Held in an optional because it needs the AdScreens service, which is looked up only
        // after Start.
        third.emplace(engine, *screens);
        hook = engine.AddFrameHook([this] { third->Tick(); });
        view.Fit(1280, 720, 1280, 720);
    }
    // The hook captures this, so it is removed while the third network still exists; members are
    // destroyed after this body has run.
    ~AdScreenDraw() override { engine.RemoveFrameHook(hook); }

    // The frame as a shell composes it, its close button following the networks.
    DrawList Draw() {
        overlay.Sync(screens);
        FrameInput in;
        in.ads = &overlay;
        DrawList list;
        composer.Compose(engine, view, {0, 0, 1280, 720}, in, list);
        return list;
    }
    // Keeps the texts in the order they are drawn, so the comparisons below check order as well as
    // wording.
    Texts TextsOf(const DrawList& list) {
        Texts out;
        for (const auto& d : list.items)
            if (d.kind == DrawKind::Text) out.push_back(d.text);
        return out;
    }
    Texts DrawnTexts() { return TextsOf(Draw()); }

    adsdk::AdScreens* screens = nullptr;
    std::optional<ThirdNetwork> third;
    int hook = 0;
    AdOverlay overlay;
    CanvasView view;
    FixedMeasure measure;
    // Built with a reference to measure, which is why measure is declared above it.
    FrameComposer composer{measure};
};

// Each row shows one ad, compares all of its texts, then waits for the ad to end, so the next row
// starts with an empty screen.
TEST_F(AdScreenDraw, EachNetworksAdIsPaintedAsItsNetworkDescribesIt) {
    auto* primary = engine.Service<adsdk::PrimaryAdNetwork>();
    auto& fallback = engine.Service<adsdk::FallbackAdNetwork>()->Agent();
    primary->Begin();
    // The "p" given here is the name the fallback row presents and then reads back as its unit.
    fallback.Setup("app", {"p"});
    Seconds(0.5);
    // The content's default ads: every load fills after a second, and an ad lasts five.
    const struct {
        const char* name;
        // The functions capture this test's locals by reference, so they may be called only while
        // it is running.
        std::function<void()> show;
        Texts texts;
    } cases[] = {
        {"primary interstitial",
         [&] {
             primary->FetchInterstitial("u");
             // 1.1 s is just over the one second a load takes, so the ad is there to be presented.
             Seconds(1.1);
             primary->PresentInterstitial("u");
         },
         {"Sponsored", "Primary ad network", "Unit  u", "Test ad", "Ends in 5 s", "Close in 3"}},
        {"primary rewarded",
         [&] {
             primary->FetchRewarded("rv");
             Seconds(1.1);
             primary->PresentRewarded("rv");
         },
         {"Rewarded video", "Primary ad network", "Unit  rv", "Test ad", "Ends in 5 s",
          "Close in 3"}},
        {"fallback",
         [&] {
             fallback.FetchInterstitial();
             Seconds(1.1);
             fallback.PresentInterstitial("p");
         },
         {"Sponsored", "Fallback ad network", "Unit  p", "Ends in 5 s", "Close in 3"}},
        {"a third network",
         [&] { ASSERT_TRUE(third->Show(6)); },
         {"Partner offer", "Third network", "Unit  spot-7", "Ends in 6 s", "Close in 3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // An ASSERT inside a show function leaves only that function, so this check is what stops
        // the test when no ad came up.
        ASSERT_NE(screens->ad(), nullptr);
        // No frame runs between showing and drawing, so the countdowns read their full values: 5
        // or 6 seconds to the end and 3 to the close button.
        EXPECT_EQ(DrawnTexts(), c.texts);
        // Longer than the longest ad in the table, 6 s, so each one ends by itself without a
        // press.
        Seconds(6.1);
        ASSERT_EQ(screens->ad(), nullptr);
        EXPECT_EQ(DrawnTexts(), Texts{});
    }
}

TEST_F(AdScreenDraw, AThirdNetworksAdCountsDownInItsOwnLookAndClosesAtItsButton) {
    ASSERT_TRUE(third->Show(6));
    Frame();
    const DrawList first = Draw();
    // The stripe is found by its exact place, the full width and the top 8 pixels, so a change to
    // the layout fails here before the colour is compared.
    const auto stripe = std::find_if(first.items.begin(), first.items.end(), [](const DrawItem& d) {
        return d.kind == DrawKind::Fill && d.rect == PixelRect{0, 0, 1280, 8};
    });
    ASSERT_NE(stripe, first.items.end());
    EXPECT_EQ(stripe->color, (Rgba{255, 102, 0, 255})) << "the network's accent";

    // After 1.2 s about 4.8 s of the 6 remain, shown as 5, and about 1.8 s of the 3 before
    // closing, shown as 2.
    Seconds(1.2);
    EXPECT_EQ(DrawnTexts(), (Texts{"Partner offer", "Third network", "Unit  spot-7", "Ends in 5 s",
                                   "Close in 2"}));
    // Now about 3.2 s have passed: 2.8 remain, shown as 3, and the 3 s wait for the button is
    // over.
    Seconds(2);
    EXPECT_EQ(DrawnTexts(),
              (Texts{"Partner offer", "Third network", "Unit  spot-7", "Ends in 3 s", "Close"}))
        << "the countdown makes way for the close button";
    // The press is acted on when the next frame runs, so the frame has to come before the checks.
    overlay.Press("close-ad");
    Frame();
    EXPECT_EQ(screens->ad(), nullptr);
    // An ad that was closed early must not leave the game paused.
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(DrawnTexts(), Texts{});
}

}  // namespace
}  // namespace tp::frontend
