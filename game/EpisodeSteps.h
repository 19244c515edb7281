#pragma once
// The steps every episode is made of: show or hide an answer panel, turn down a typed answer,
// deactivate a clip's
// object, activate one and play it, and hear when a clip ends. A reference the scene left
// unset makes its step do nothing; lint reports it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Handle.h"
#include "platform/video/VideoPlayer.h"

using PanelRef = tp::Handle<tp::GameObject>;
using ClipRef = tp::Handle<tp::video::VideoPlayer>;

void ShowPanel(const PanelRef& panel);
void HidePanel(const PanelRef& panel);
// The answer typed into the panel's text field is not taken: the panel stays, the text as
// typed, and the player is shown it was turned down.
void RefuseAnswer(const PanelRef& panel);

// Deactivating the clip's object also stops it.
void DeactivateClip(const ClipRef& clip);
void ActivateAndPlay(const ClipRef& clip);

// Calls owner's handler each time the clip ends, for as long as the owner lives.
template <class Owner>
void OnClipEnd(Owner& owner, const ClipRef& clip, std::string_view name,
               void (Owner::*handler)(tp::video::VideoPlayer*)) {
    if (tp::video::VideoPlayer* player = clip.get()) {
        player->endReached.AddListener(&owner, name, [&owner, handler](tp::video::VideoPlayer* ended) {
            (owner.*handler)(ended);
        });
    }
}

// A scene reference of a controller, by field name, for lint.
struct SceneRef {
    const char* field;
    bool set;
};

// Adds one problem for each reference the scene did not set.
void ReportUnset(const tp::Component& controller, std::initializer_list<SceneRef> refs,
                 std::vector<std::string>& problems);
