// Modal layers: the topmost one takes every pointer press and the keyboard focus, so neither
// the screen nor a layer beneath it can be reached; when it goes, the one below gets the input
// back with the focus it had.

#include <gtest/gtest.h>

#include "platform/frontend/PlayerInput.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Widgets.h"
#include "tests/support/EngineFixture.h"

namespace tp::frontend {
namespace {

// The screen has a button, an answer field and, drawn after both layers but outside them, a
// button After; each layer shades the whole canvas and holds two buttons of its own.
constexpr const char* kLayers = R"({"name": "layers", "objects": [
  {"name": "Below", "components": [{"type": "Rect", "rect": [100, 600, 200, 80]}, {"type": "Button"}]},
  {"name": "Answer", "components": [{"type": "Rect", "rect": [400, 600, 300, 70]}, {"type": "InputField"}]},
  {"name": "LayerA", "active": false,
   "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}, {"type": "Image", "color": [0, 0, 0, 0.5]},
                  {"type": "ModalBlocker"}],
   "children": [
     {"name": "A1", "components": [{"type": "Rect", "rect": [100, 100, 200, 80]}, {"type": "Button"}]},
     {"name": "A2", "components": [{"type": "Rect", "rect": [350, 100, 200, 80]}, {"type": "Button"}]}]},
  {"name": "LayerB", "active": false,
   "components": [{"type": "Rect", "rect": [0, 0, 1280, 720]}, {"type": "Image", "color": [0, 0, 0, 0.5]},
                  {"type": "ModalBlocker"}],
   "children": [
     {"name": "B1", "components": [{"type": "Rect", "rect": [700, 300, 200, 80]}, {"type": "Button"}]},
     {"name": "B2", "components": [{"type": "Rect", "rect": [950, 300, 200, 80]}, {"type": "Button"}]}]},
  {"name": "After", "components": [{"type": "Rect", "rect": [1000, 600, 200, 80]}, {"type": "Button"}]}]})";

class ModalLayer : public testing::EngineFixture {
protected:
    void SetUp() override {
        Start({kLayers});
        input = std::make_unique<PlayerInput>(engine);
        for (const char* b : {"Below", "A1", "A2", "B1", "B2", "After"})
            Get<ui::Button>(b)->onClick.AddListener([this, b] { clicks.emplace_back(b); });
        input->Refresh();
    }
    void Show(const char* layer, bool on) {
        Obj(layer)->SetActive(on);
        input->Refresh();
    }
    // Clicks the middle of each object, one after the other.
    void ClickEach(std::initializer_list<const char*> names) {
        for (const char* n : names) {
            const ui::RectF r = ui::CanvasRect(*Obj(n));
            input->PointerDown(r.x + r.w / 2, r.y + r.h / 2);
            input->PointerUp(r.x + r.w / 2, r.y + r.h / 2);
        }
    }
    std::string Focused() const {
        const auto order = ui::VisibleInteractives(engine);
        for (const auto& w : order)
            if (input->LookOf(w.widget()).focused) return w.object->name();
        return "none";
    }
    std::vector<std::string> Reachable() const {
        std::vector<std::string> names;
        for (const auto& w : ui::VisibleInteractives(engine)) names.push_back(w.object->name());
        return names;
    }

    std::unique_ptr<PlayerInput> input;
    std::vector<std::string> clicks;
};

TEST_F(ModalLayer, OnlyTheTopmostLayerCanBeHitOrFocused) {
    Show("LayerA", true);
    Show("LayerB", true);
    EXPECT_EQ(Reachable(), (std::vector<std::string>{"B1", "B2"}));
    struct Case {
        float x, y;
        const char* hit;
    } cases[] = {
        {200, 640, "none"},   // the screen's button
        {500, 630, "none"},   // the screen's field
        {200, 140, "none"},   // a button of the layer beneath
        {1100, 640, "none"},  // drawn above the layers, but outside them
        {640, 500, "none"},   // the shade itself
        {800, 340, "B1"},
    };
    for (const auto& c : cases) {
        auto hit = ui::HitTest(engine, c.x, c.y);
        EXPECT_EQ(hit ? hit->object->name() : "none", c.hit) << c.x << "," << c.y;
    }

    ClickEach({"Below", "A1", "After", "B2"});
    input->KeyDown({Key::Digit, false, 1});  // the first button is the layer's own
    input->Text("typed");
    EXPECT_EQ(clicks, (std::vector<std::string>{"B2", "B1"}));
    EXPECT_EQ(Get<ui::InputField>("Answer")->text, "");
}

TEST_F(ModalLayer, TabStaysInTheTopLayerAndClosingItGivesTheInputBack) {
    EXPECT_EQ(Focused(), "Answer");  // the field shown takes the keyboard
    Show("LayerA", true);
    EXPECT_EQ(Focused(), "A1");  // a layer that comes up takes the focus
    input->KeyDown({Key::Tab});
    EXPECT_EQ(Focused(), "A2");

    Show("LayerB", true);
    EXPECT_EQ(Focused(), "B1");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        input->KeyDown({Key::Tab});
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"B2", "B1", "B2", "B1"}));
    input->KeyDown({Key::Tab, true});
    EXPECT_EQ(Focused(), "B2");

    // The layer beneath takes the input again, its focus where it was.
    Show("LayerB", false);
    EXPECT_EQ(Focused(), "A2");
    input->KeyDown({Key::Enter});
    ClickEach({"A1", "Below"});
    EXPECT_EQ(clicks, (std::vector<std::string>{"A2", "A1"}));

    Show("LayerA", false);
    EXPECT_EQ(Focused(), "Answer");
    input->Text("meat");
    ClickEach({"Below", "After"});
    EXPECT_EQ(Get<ui::InputField>("Answer")->text, "meat");
    EXPECT_EQ(clicks, (std::vector<std::string>{"A2", "A1", "Below", "After"}));
}

}  // namespace
}  // namespace tp::frontend
