// Subtitle placement: two centred lines at most, sized to the canvas, above a shown panel.

#include <gtest/gtest.h>

#include "platform/ui/CueLayout.h"

namespace tp::ui {
namespace {

// Every byte half the font size wide (the ellipsis counts as its three bytes).
float HalfEm(std::string_view s, float size) {
    return static_cast<float>(s.size()) * size / 2;
}

std::string Repeat(std::string_view word, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " " : "") + std::string(word);
    return s;
}

void ExpectInsideCanvasAndCentred(const CueBox& cue) {
    EXPECT_GE(cue.box.x, 0);
    EXPECT_GE(cue.box.y, 0);
    EXPECT_LE(cue.box.x + cue.box.w, kCanvasWidth);
    EXPECT_LE(cue.box.y + cue.box.h, kCanvasHeight);
    EXPECT_FLOAT_EQ(cue.box.x + cue.box.w / 2, kCanvasWidth / 2);
    for (const auto& l : cue.lines) {
        EXPECT_FLOAT_EQ(l.rect.x + l.rect.w / 2, kCanvasWidth / 2);
        EXPECT_GE(l.rect.y, cue.box.y);
        EXPECT_LE(l.rect.y + l.rect.h, cue.box.y + cue.box.h);
    }
}

TEST(CueLayout, AShortLineSitsCentredNearTheBottom) {
    auto cue = LayOutCue("Hello there", HalfEm, {});
    ASSERT_TRUE(cue);
    ASSERT_EQ(cue->lines.size(), 1u);
    EXPECT_EQ(cue->lines[0].text, "Hello there");
    EXPECT_EQ(cue->fontSize, CueStyle{}.fontSize);
    EXPECT_FLOAT_EQ(cue->box.y + cue->box.h, kCanvasHeight - CueStyle{}.bottomMargin);
    ExpectInsideCanvasAndCentred(*cue);
}

TEST(CueLayout, NothingToShowIsNoBox) {
    EXPECT_FALSE(LayOutCue("", HalfEm, {}));
    EXPECT_FALSE(LayOutCue(" \n\t", HalfEm, {}));
    EXPECT_FALSE(LayOutCue("\r\n \r", HalfEm, {}));
}

TEST(CueLayout, LongTextWrapsIntoTwoLinesThenShrinksThenEndsInAnEllipsis) {
    const CueStyle style;
    // 70 four-letter words of 5 bytes each: two lines at full size hold about 120 bytes.
    auto two = LayOutCue(Repeat("word", 20), HalfEm, {});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->lines.size(), 2u);
    EXPECT_EQ(two->fontSize, style.fontSize);

    auto smaller = LayOutCue(Repeat("word", 30), HalfEm, {});
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->lines.size(), 2u);
    EXPECT_LT(smaller->fontSize, style.fontSize);

    auto cut = LayOutCue(Repeat("word", 200), HalfEm, {});
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->lines.size(), 2u);
    EXPECT_EQ(cut->fontSize, style.minFontSize);
    EXPECT_EQ(cut->lines[1].text.substr(cut->lines[1].text.size() - 3), "\xE2\x80\xA6");
    for (const auto* cue : {&*two, &*smaller, &*cut}) {
        for (const auto& l : cue->lines)
            EXPECT_LE(HalfEm(l.text, cue->fontSize), style.maxWidth) << l.text;
        ExpectInsideCanvasAndCentred(*cue);
    }
}

TEST(CueLayout, ACutCueSaysSoAndItsSecondLineJoinsTheRestAcrossBreaks) {
    EXPECT_FALSE(LayOutCue(Repeat("word", 20), HalfEm, {})->cut);
    auto cue = LayOutCue("One\nTwo\nThree\nFour", HalfEm, {});
    ASSERT_TRUE(cue);
    EXPECT_TRUE(cue->cut);
    ASSERT_EQ(cue->lines.size(), 2u);
    EXPECT_EQ(cue->lines[0].text, "One");
    EXPECT_EQ(cue->lines[1].text, "Two Three Four\xE2\x80\xA6");
}

// The work of a cut cue follows what shows: a cue of 4,000 words measures no more text than
// one of 1,000 (cutting its second line word by word from the whole rest grew with the square
// of its length).
TEST(CueLayout, ALongCueMeasuresOnlyWhatItShows) {
    auto measured = [](int words) {
        size_t bytes = 0;
        auto counting = [&bytes](std::string_view s, float size) {
            bytes += s.size();
            return HalfEm(s, size);
        };
        auto cue = LayOutCue(Repeat("word", words), counting, {});
        EXPECT_TRUE(cue && cue->cut);
        return bytes;
    };
    const size_t short_ = measured(1000);
    EXPECT_LT(short_, 40000u);
    EXPECT_EQ(measured(4000), short_);
}

// Found by the fuzzer: characters that measure nothing kept one line growing, and the work of
// measuring it with the square of its length.
TEST(CueLayout, CharactersOfNoWidthDoNotMakeALineOfTheWholeCue) {
    auto measured = [](int words) {
        size_t bytes = 0;
        auto nothing = [&bytes](std::string_view s, float) {
            bytes += s.size();
            return 0.0f;
        };
        auto cue = LayOutCue(Repeat("x", words), nothing, {});
        EXPECT_TRUE(cue && cue->cut);
        for (const auto& line : cue->lines) EXPECT_LE(line.text.size(), 1024u + 3);
        return bytes;
    };
    EXPECT_EQ(measured(20000), measured(5000));
}

TEST(CueLayout, TheCuesOwnLineBreaksStay) {
    // A carriage return ends a line, alone or before a line feed, as in a WebVTT file.
    for (std::string_view text : {"One\nTwo", "One\r\nTwo", "One\rTwo", "One \r\n\r\n Two"}) {
        auto cue = LayOutCue(text, HalfEm, {});
        ASSERT_TRUE(cue);
        ASSERT_EQ(cue->lines.size(), 2u) << text;
        EXPECT_FALSE(cue->cut) << text;
        EXPECT_EQ(cue->lines[0].text, "One") << text;
        EXPECT_EQ(cue->lines[1].text, "Two") << text;
    }
}

TEST(CueLayout, AShownPanelPushesTheBoxAboveItNeverOverIt) {
    const CueStyle style;
    struct Case {
        const char* name;
        RectF panel;
        bool above;
    };
    const Case cases[] = {
        {"the game's lower panel", {140, 450, 1000, 240}, true},
        {"a small panel near the bottom", {500, 650, 280, 60}, true},
        {"a panel high up", {140, 20, 1000, 200}, false},
    };
    for (const auto& c : cases) {
        auto cue = LayOutCue(Repeat("word", 20), HalfEm, {c.panel});
        ASSERT_TRUE(cue) << c.name;
        const bool overlaps =
            cue->box.y < c.panel.y + c.panel.h && cue->box.y + cue->box.h > c.panel.y;
        EXPECT_FALSE(overlaps) << c.name;
        EXPECT_EQ(cue->box.y + cue->box.h <= c.panel.y, c.above) << c.name;
        if (c.above) {
            EXPECT_FLOAT_EQ(cue->box.y + cue->box.h,
                            std::min(c.panel.y - style.gap, 720 - style.bottomMargin));
        }
        ExpectInsideCanvasAndCentred(*cue);
    }
}

TEST(CueLayout, WithAFieldUpTopAndAPanelBelowTheBoxSitsBetweenThem) {
    const RectF field{440, 40, 400, 70}, panel{140, 450, 1000, 240};
    auto cue = LayOutCue("Hello there", HalfEm, {field, panel});
    ASSERT_TRUE(cue);
    EXPECT_FLOAT_EQ(cue->box.y + cue->box.h, panel.y - CueStyle{}.gap);
    EXPECT_GE(cue->box.y, field.y + field.h);
}

TEST(CueLayout, APanelFillingTheCanvasLeavesTheBoxAtTheTopInside) {
    auto cue = LayOutCue("Hi", HalfEm, {RectF{0, 0, 1280, 720}});
    ASSERT_TRUE(cue);
    EXPECT_FLOAT_EQ(cue->box.y, CueStyle{}.gap);
    ExpectInsideCanvasAndCentred(*cue);
}

}  // namespace
}  // namespace tp::ui
