// The shipped demo scene and dialog template under the player's pointer and keys: the topmost
// dialog's shade keeps every press and the keyboard focus from the screen and from a dialog
// beneath it, and closing it gives the input back.

#include <fstream>
#include <sstream>

#include "platform/frontend/PlayerInput.h"
#include "platform/ui/HitTest.h"
#include "tests/modal/ModalFixture.h"

namespace modaltest {
namespace {

std::string Shipped(const std::string& relative) {
    std::ifstream in(std::string(MODAL_TEST_CONTENT) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DialogInput : public ModalFixture {
protected:
    void SetUp() override {
        for (const char* f : {"templates/generic-modal.json", "assets/modal-database.json"})
            content.Write(f, Shipped(f));
        Start({Shipped("scenes/modal-demo.json")});
        Frame();  // the demo attaches its listeners when it starts
        input = std::make_unique<tp::frontend::PlayerInput>(engine);
        input->Refresh();
    }
    void Next() {
        Frame();
        input->Refresh();
    }
    size_t Dialogs() const { return Obj("Modals")->children().size(); }
    tp::GameObject* Dialog(size_t i) const { return Obj("Modals")->children().at(i).get(); }
    tp::GameObject* ButtonIn(size_t dialog, const std::string& name) const {
        return Dialog(dialog)->FindChild("Panel")->FindChild("Buttons")->FindChild(name);
    }
    void ClickAt(const tp::GameObject& o) {
        const tp::ui::RectF r = tp::ui::CanvasRect(o);
        input->PointerDown(r.x + r.w / 2, r.y + r.h / 2);
        input->PointerUp(r.x + r.w / 2, r.y + r.h / 2);
        input->Refresh();
    }
    std::string Focused() const {
        for (const auto& w : tp::ui::VisibleInteractives(engine))
            if (input->LookOf(w.widget()).focused)
                return w.object->GetComponentInChildren<tp::ui::Text>()->text;
        return "none";
    }

    std::unique_ptr<tp::frontend::PlayerInput> input;
};

TEST_F(DialogInput, TheTopDialogTakesTheInputUntilItCloses) {
    ClickAt(*Obj("MessageButton"));
    ASSERT_EQ(Dialogs(), 1u);
    ClickAt(*Obj("ColorButton"));  // beneath the message dialog's shade
    ASSERT_EQ(Dialogs(), 1u);
    // Code may still open a second dialog over the first.
    Get<tp::ui::Button>("ColorButton")->Click();
    input->Refresh();
    ASSERT_EQ(Dialogs(), 2u);
    EXPECT_EQ(Focused(), "YES");  // the dialog on top takes the focus
    const tp::Color before = Get<tp::ui::Image>("Background")->color;

    // Moved up, the top panel leaves the lower dialog's OK uncovered but for the shade.
    Dialog(1)->FindChild("Panel")->GetComponent<tp::ui::Rect>()->rect = {340, 0, 600, 340};
    ClickAt(*ButtonIn(0, "Button0"));
    ClickAt(*Obj("MessageButton"));
    Next();
    EXPECT_EQ(Dialogs(), 2u);

    // A click on the shade drops the focus, as one beside a field does; Tab starts again in the
    // top dialog.
    input->KeyDown({tp::frontend::Key::Tab});
    EXPECT_EQ(Focused(), "YES");
    input->KeyDown({tp::frontend::Key::Tab});
    EXPECT_EQ(Focused(), "NO");
    input->KeyDown({tp::frontend::Key::Tab});
    EXPECT_EQ(Focused(), "YES");
    input->KeyDown({tp::frontend::Key::Tab, true});
    input->KeyDown({tp::frontend::Key::Enter});  // NO closes the top dialog
    Next();
    ASSERT_EQ(Dialogs(), 1u);
    EXPECT_EQ(Get<tp::ui::Image>("Background")->color, before);

    // The message dialog has the input again: its OK is focused and takes a click.
    EXPECT_EQ(Focused(), "OK");
    input->KeyDown({tp::frontend::Key::Tab});
    EXPECT_EQ(Focused(), "OK");
    ClickAt(*Obj("ColorButton"));
    EXPECT_EQ(Dialogs(), 1u);
    ClickAt(*ButtonIn(0, "Button0"));
    Next();
    EXPECT_EQ(Dialogs(), 0u);

    ClickAt(*Obj("ColorButton"));
    EXPECT_EQ(Dialogs(), 1u);
    EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace modaltest
