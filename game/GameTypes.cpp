/*
 * Single entry point that fills the type registry with the game's components. It registers the
 * splash, menu and helper components itself, then hands over to RegisterEpisodeTypes and
 * RegisterStoryTypes for the rest. Repeated calls on the same registry skip the block registered
 * here.
 */
#include "game/GameTypes.h"

#include "game/DevPanelSwitch.h"
#include "game/EpisodeFinish.h"
#include "game/EpisodeTick.h"
#include "game/EpisodeTypes.h"
#include "game/MainMenu.h"
#include "game/MenuReturn.h"
#include "game/SplashScript.h"
#include "game/StoryController.h"
#include "platform/engine/FieldCodec.h"

void RegisterGameTypes(tp::TypeRegistry& registry) {
    // SplashScript stands for the whole block: if it is known, the other five types are taken as
    // registered too, so a type added here must stay inside the braces.
    if (registry.Find(typeid(SplashScript)) == nullptr) {
        registry.Register<SplashScript, tp::Behaviour>("SplashScript")
            .Op("openScene", &SplashScript::openScene);
        registry.Register<MainMenu, tp::Behaviour>("MainMenu")
            .Field("needsConnection", &MainMenu::needsConnection)
            .Field("needsConnectionText", &MainMenu::needsConnectionText)
            .Op("LoadEpisode1", &MainMenu::LoadEpisode1)
            .Op("LoadEpisode2", &MainMenu::LoadEpisode2)
            .Op("LoadEpisode3", &MainMenu::LoadEpisode3)
            .Op("CloseNeedsConnection", &MainMenu::CloseNeedsConnection);
        registry.Register<DevPanelSwitch, tp::Behaviour>("DevPanelSwitch")
            .Field("panel", &DevPanelSwitch::panel);
        registry.Register<MenuReturn, tp::Behaviour>("MenuReturn")
            .Op("OpenMainMenu", &MenuReturn::OpenMainMenu);
        registry.Register<EpisodeFinish, tp::Behaviour>("EpisodeFinish")
            .Field("episode", &EpisodeFinish::episode)
            .Field("finalClip", &EpisodeFinish::finalClip);
        registry.Register<EpisodeTick, tp::Behaviour>("EpisodeTick")
            .Field("episode", &EpisodeTick::episode)
            .Field("tick", &EpisodeTick::tick);
    }
    // Called outside the block because it makes its own check, on Episode1Manager.
    RegisterEpisodeTypes(registry);
    RegisterStoryTypes(registry);
}
