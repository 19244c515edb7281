/*
 * Describes the three episode controllers to the type registry, giving their scene references as
 * named fields and their widget reactions as named operations. Each name is a string paired with a
 * member pointer, so renaming a member in C++ does not change its registered name. The clip-end
 * handlers are not listed because each controller's Start attaches them in code through OnClipEnd.
 */
#include "game/EpisodeTypes.h"

#include "game/Episode1Manager.h"
#include "game/Episode2Manager.h"
#include "game/Episode3Manager.h"
#include "platform/engine/FieldCodec.h"

void RegisterEpisodeTypes(tp::TypeRegistry& registry) {
    // Once is enough: registering a type again adds nothing (the first registration stands).
    if (registry.Find(typeid(Episode1Manager)) != nullptr) return;
    // Clip fields name objects that carry a VideoPlayer.
    registry.Register<Episode1Manager, tp::Behaviour>("Episode1Manager")
        .Field("inputText", &Episode1Manager::inputText)
        .Field("buttons", &Episode1Manager::buttons)
        .Field("Tape1Scene3Input", &Episode1Manager::Tape1Scene3Input)
        .Field("Tape1Scene1", &Episode1Manager::Tape1Scene1)
        .Field("Tape1Scene2", &Episode1Manager::Tape1Scene2)
        .Field("Tape1Scene3", &Episode1Manager::Tape1Scene3)
        .Field("Tape1Scene2Failed2", &Episode1Manager::Tape1Scene2Failed2)
        .Field("Tape1Scene3Falied1", &Episode1Manager::Tape1Scene3Falied1)
        .Field("Tape1End", &Episode1Manager::Tape1End)
        .Op("ReadStringInput", &Episode1Manager::ReadStringInput)
        .Op("Tape1Scene2RightAnswer", &Episode1Manager::Tape1Scene2RightAnswer)
        .Op("Tape1Scene2WrangAnswer", &Episode1Manager::Tape1Scene2WrangAnswer)
        .Op("ReadTape1Scene3Input", &Episode1Manager::ReadTape1Scene3Input);

    // One type check at the top covers all three registrations, so they belong together: a
    // controller registered elsewhere before this function runs could make the check skip the
    // others. The spelling "Tape2Scene2Faile2" matches the member and the name Lint reports.
    registry.Register<Episode2Manager, tp::Behaviour>("Episode2Manager")
        .Field("Tape2Scene1Options", &Episode2Manager::Tape2Scene1Options)
        .Field("Tape2Scene2Input", &Episode2Manager::Tape2Scene2Input)
        .Field("Tape2Scene1", &Episode2Manager::Tape2Scene1)
        .Field("Tape2Scene1Failed1", &Episode2Manager::Tape2Scene1Failed1)
        .Field("Tape2Scene2", &Episode2Manager::Tape2Scene2)
        .Field("Tape2Scene2Faile2", &Episode2Manager::Tape2Scene2Faile2)
        .Field("Tape2End", &Episode2Manager::Tape2End)
        .Op("Tape2Scene1RightAnswer", &Episode2Manager::Tape2Scene1RightAnswer)
        .Op("Tape2Scene1WrangAnswer", &Episode2Manager::Tape2Scene1WrangAnswer)
        .Op("Tape2Scene2InputText", &Episode2Manager::Tape2Scene2InputText);

    // Both questions of this episode are answered by buttons, so its four operations take no text,
    // unlike the typed-answer ones above, which receive a string. A new clip or panel needs an
    // entry here as well as in the controller's Lint list.
    registry.Register<Episode3Manager, tp::Behaviour>("Episode3Manager")
        .Field("Tape3Scene1Options", &Episode3Manager::Tape3Scene1Options)
        .Field("Tape3Scene2Options", &Episode3Manager::Tape3Scene2Options)
        .Field("Tape3Scene1", &Episode3Manager::Tape3Scene1)
        .Field("Tape3Scene1Failure", &Episode3Manager::Tape3Scene1Failure)
        .Field("Tape3Scene2", &Episode3Manager::Tape3Scene2)
        .Field("Tape3Scene2Failure", &Episode3Manager::Tape3Scene2Failure)
        .Field("Tape3End", &Episode3Manager::Tape3End)
        .Op("Tape3Scene1RightAnswer", &Episode3Manager::Tape3Scene1RightAnswer)
        .Op("Tape3Scene1WrangAnswer", &Episode3Manager::Tape3Scene1WrangAnswer)
        .Op("Tape3Scene2RightAnswer", &Episode3Manager::Tape3Scene2RightAnswer)
        .Op("Tape3Scene2WrangAnswer", &Episode3Manager::Tape3Scene2WrangAnswer);
}
