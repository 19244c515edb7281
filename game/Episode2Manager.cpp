#include "game/Episode2Manager.h"

#include "game/AdBreak.h"
#include "game/AnswerText.h"
#include "platform/engine/Log.h"

void Episode2Manager::Awake() {
    // What can play after each clip: the scene keeps open only that.
    ahead_.After(Tape2Scene1, {Tape2Scene2, Tape2Scene1Failed1});
    ahead_.After(Tape2Scene1Failed1, {Tape2Scene2, Tape2Scene1Failed1});
    ahead_.After(Tape2Scene2, {Tape2End, Tape2Scene2Faile2});
    ahead_.After(Tape2Scene2Faile2, {Tape2End, Tape2Scene2Faile2});
    ahead_.Open(*this, Tape2Scene1);
}

void Episode2Manager::Start() {
    HidePanel(Tape2Scene2Input);
    HidePanel(Tape2Scene1Options);
    OnClipEnd(*this, Tape2Scene1, "Tape2Scene1Finished", &Episode2Manager::Tape2Scene1Finished);
    OnClipEnd(*this, Tape2Scene2, "Tape2Scene2Finished", &Episode2Manager::Tape2Scene2Finished);
    OnClipEnd(*this, Tape2End, "Tape2EndFinished", &Episode2Manager::Tape2EndFinished);
}

// The wolf growls: what do you do?
void Episode2Manager::Tape2Scene1Finished(tp::video::VideoPlayer*) {
    ShowPanel(Tape2Scene1Options);
}

void Episode2Manager::Tape2Scene1RightAnswer() {
    HidePanel(Tape2Scene1Options);
    DeactivateClip(Tape2Scene1);
    PlayNext(Tape2Scene2);
}

// The wolf chases you; the buttons stay for another try.
void Episode2Manager::Tape2Scene1WrangAnswer() {
    DeactivateClip(Tape2Scene1);
    PlayNext(Tape2Scene1Failed1);
}

// The starving wolf: what do you give it?
void Episode2Manager::Tape2Scene2Finished(tp::video::VideoPlayer*) {
    ShowPanel(Tape2Scene2Input);
}

void Episode2Manager::Tape2Scene2InputText(const std::string& text) {
    const std::string answer = LowerAnswer(text);
    if (Utf16Length(answer) != 4) return RefuseAnswer(Tape2Scene2Input);
    if (answer == "meat") {
        tp::Log::Info(answer);
        HidePanel(Tape2Scene2Input);
        DeactivateClip(Tape2Scene2);
        DeactivateClip(Tape2Scene2Faile2);
        PlayNext(Tape2End);
    } else {
        DeactivateClip(Tape2Scene2);
        PlayNext(Tape2Scene2Faile2);
    }
}

// The wolf leads you out of the forest: back to the menu, an interstitial first.
void Episode2Manager::Tape2EndFinished(tp::video::VideoPlayer*) {
    ShowInterstitialAndLoad(*this, 1);
}

void Episode2Manager::Lint(std::vector<std::string>& problems) const {
    ReportUnset(*this,
                {{"Tape2Scene1Options", bool(Tape2Scene1Options)},
                 {"Tape2Scene2Input", bool(Tape2Scene2Input)},
                 {"Tape2Scene1", bool(Tape2Scene1)},
                 {"Tape2Scene1Failed1", bool(Tape2Scene1Failed1)},
                 {"Tape2Scene2", bool(Tape2Scene2)},
                 {"Tape2Scene2Faile2", bool(Tape2Scene2Faile2)},
                 {"Tape2End", bool(Tape2End)}},
                problems);
}

void Episode2Manager::PlayNext(const ClipRef& clip) {
    ActivateAndPlay(clip);
    ahead_.Playing(clip);
}
