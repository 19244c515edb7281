#include "game/EpisodeSteps.h"

void ShowPanel(const PanelRef& panel) {
    if (tp::GameObject* o = panel.get()) o->SetActive(true);
}

void HidePanel(const PanelRef& panel) {
    if (tp::GameObject* o = panel.get()) o->SetActive(false);
}

void DeactivateClip(const ClipRef& clip) {
    if (tp::video::VideoPlayer* player = clip.get()) player->gameObject()->SetActive(false);
}

void ActivateAndPlay(const ClipRef& clip) {
    if (tp::video::VideoPlayer* player = clip.get()) {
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
