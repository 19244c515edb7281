#include "game/Episode3Manager.h"

#include "game/AdBreak.h"

void Episode3Manager::Awake() {
    // What can play after each clip: the scene keeps open only that.
    ahead_.After(Tape3Scene1, {Tape3Scene2, Tape3Scene1Failure});
    ahead_.After(Tape3Scene1Failure, {Tape3Scene2, Tape3Scene1Failure});
    ahead_.After(Tape3Scene2, {Tape3End, Tape3Scene2Failure});
    ahead_.After(Tape3Scene2Failure, {Tape3End, Tape3Scene2Failure});
    ahead_.Open(*this, Tape3Scene1);
}

void Episode3Manager::Start() {
    HidePanel(Tape3Scene1Options);
    HidePanel(Tape3Scene2Options);
    OnClipEnd(*this, Tape3Scene1, "Tape3Scene1Finished", &Episode3Manager::Tape3Scene1Finished);
    OnClipEnd(*this, Tape3Scene2, "Tape3Scene2Finished", &Episode3Manager::Tape3Scene2Finished);
    OnClipEnd(*this, Tape3End, "Tape3EndFinished", &Episode3Manager::Tape3EndFinished);
}

// The lamp is dark and a ship heads for the rocks: what do you do?
void Episode3Manager::Tape3Scene1Finished(tp::video::VideoPlayer*) {
    ShowPanel(Tape3Scene1Options);
}

void Episode3Manager::Tape3Scene1RightAnswer() {
    HidePanel(Tape3Scene1Options);
    DeactivateClip(Tape3Scene1);
    PlayNext(Tape3Scene2);
}

// The ship runs onto the rocks; the buttons stay for another try.
void Episode3Manager::Tape3Scene1WrangAnswer() {
    DeactivateClip(Tape3Scene1);
    PlayNext(Tape3Scene1Failure);
}

// The sailors row for the shore: where do you signal them to land?
void Episode3Manager::Tape3Scene2Finished(tp::video::VideoPlayer*) {
    ShowPanel(Tape3Scene2Options);
}

void Episode3Manager::Tape3Scene2RightAnswer() {
    HidePanel(Tape3Scene2Options);
    DeactivateClip(Tape3Scene2);
    PlayNext(Tape3End);
}

// The boat is thrown against the cliffs; the buttons stay for another try.
void Episode3Manager::Tape3Scene2WrangAnswer() {
    DeactivateClip(Tape3Scene2);
    PlayNext(Tape3Scene2Failure);
}

// The sailors are safe: back to the menu, an interstitial first.
void Episode3Manager::Tape3EndFinished(tp::video::VideoPlayer*) {
    ShowInterstitialAndLoad(*this, 1);
}

void Episode3Manager::Lint(std::vector<std::string>& problems) const {
    ReportUnset(*this,
                {{"Tape3Scene1Options", bool(Tape3Scene1Options)},
                 {"Tape3Scene2Options", bool(Tape3Scene2Options)},
                 {"Tape3Scene1", bool(Tape3Scene1)},
                 {"Tape3Scene1Failure", bool(Tape3Scene1Failure)},
                 {"Tape3Scene2", bool(Tape3Scene2)},
                 {"Tape3Scene2Failure", bool(Tape3Scene2Failure)},
                 {"Tape3End", bool(Tape3End)}},
                problems);
}

void Episode3Manager::PlayNext(const ClipRef& clip) {
    ActivateAndPlay(clip);
    ahead_.Playing(clip);
}
