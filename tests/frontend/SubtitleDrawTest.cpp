// Subtitles in the frame's draw list: the cue of the clip on screen, in its box above a shown
// answer panel, and gone when the player switches them off.

#include <gtest/gtest.h>

#include "platform/frontend/FrameComposer.h"
#include "platform/frontend/SubtitlePainter.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// Every byte half the size wide, lines 1.2 times the size.
class HalfEmMeasure : public TextMeasure {
public:
    int Width(const std::string& text, int px) override {
        return static_cast<int>(text.size()) * px / 2;
    }
    int LineHeight(int px) override { return px * 6 / 5; }
};

constexpr const char* kScene = R"({"name": "q", "objects": [
  {"name": "Clip", "components": [{"type": "VideoPlayer", "clip": "c.mp4", "length": 4, "playOnAwake": true}]},
  {"name": "Canvas", "children": [
    {"name": "Panel", "active": false, "components": [{"type": "Rect", "rect": [140, 450, 1000, 240]}], "children": [
      {"name": "Answer", "components": [{"type": "Rect", "rect": [40, 110, 440, 90]}, {"type": "Button"}]}]}]}]})";

class SubtitleDraw : public testing::EngineFixture {
protected:
    SubtitleDraw() {
        content.Write("c.mp4", "");
        content.Write("c.vtt", "WEBVTT\n\n00:00.000 --> 00:04.000\nThe wolf &amp; you\n");
        Start({kScene});
        Frame();
        view.Fit(1280, 720, 1280, 720);
    }
    // The subtitle's text item in the frame, if any.
    const DrawItem* Cue(const PlayerInput* input) {
        FrameInput in;
        in.input = input;
        FrameComposer(measure).Compose(engine, view, {0, 0, 1280, 720}, in, list);
        for (const auto& item : list.items)
            if (item.kind == DrawKind::Text && item.text == "The wolf & you") return &item;
        return nullptr;
    }
    HalfEmMeasure measure;
    CanvasView view;
    DrawList list;
};

TEST_F(SubtitleDraw, TheCueShowsNearTheBottomThenAboveTheShownPanel) {
    const DrawItem* low = Cue(nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_GT(low->rect.y, 600);
    EXPECT_TRUE(ShownPanelRects(engine).empty());

    Obj("Panel")->SetActive(true);
    const auto panels = ShownPanelRects(engine);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_FLOAT_EQ(panels[0].y, 450);  // the panel's own rectangle, not only its button's
    const DrawItem* high = Cue(nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_LE(high->rect.y + high->rect.h, 450);
}

TEST_F(SubtitleDraw, SwitchedOffTheyAreNotDrawnAndTheClipsEndClearsThem) {
    PlayerInput input(engine);
    EXPECT_NE(Cue(&input), nullptr);
    KeyPress c;
    c.key = Key::Subtitles;
    input.KeyDown(c);
    EXPECT_EQ(Cue(&input), nullptr);
    input.KeyDown(c);
    EXPECT_NE(Cue(&input), nullptr);
    Seconds(4.1);
    EXPECT_EQ(Cue(&input), nullptr);
}

TEST_F(SubtitleDraw, ACueIsLaidOutOnceUntilItsTextOrThePanelsChange) {
    FrameComposer composer(measure);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            composer.Compose(engine, view, {0, 0, 1280, 720}, FrameInput{}, list);
            Frame();
        }
    };
    frames(5);
    EXPECT_EQ(composer.cues().layouts(), 1);
    Obj("Panel")->SetActive(true);
    frames(5);
    EXPECT_EQ(composer.cues().layouts(), 2);
}

}  // namespace
}  // namespace tp::frontend
