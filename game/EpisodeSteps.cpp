/*
 * Small null-checked steps on scene handles, shared by the episode controllers, which combine them
 * to move from clip to question to clip.
 */
#include "game/EpisodeSteps.h"

#include "platform/ui/InputField.h"

void ShowPanel(const PanelRef& panel) {
    if (tp::GameObject* o = panel.get()) o->SetActive(true);
}

void HidePanel(const PanelRef& panel) {
    if (tp::GameObject* o = panel.get()) o->SetActive(false);
}

// Looks for the input field among the panel's children too; a panel without one is left alone.
void RefuseAnswer(const PanelRef& panel) {
    if (tp::GameObject* o = panel.get())
        if (auto* field = o->GetComponentInChildren<tp::ui::InputField>()) field->Refuse();
}

void DeactivateClip(const ClipRef& clip) {
    if (tp::video::VideoPlayer* player = clip.get()) player->gameObject()->SetActive(false);
}

void ActivateAndPlay(const ClipRef& clip) {
    if (tp::video::VideoPlayer* player = clip.get()) {
        // The object is made active before Play, since an earlier step may have deactivated it.
        player->gameObject()->SetActive(true);
        player->Play();
    }
}

void ReportUnset(const tp::Component& controller, std::initializer_list<SceneRef> refs,
                 std::vector<std::string>& problems) {
    for (const SceneRef& ref : refs) {
        if (!ref.set)
            problems.push_back(controller.gameObject()->Path() + ": the field '" + ref.field +
                               "' is not set");
    }
}
