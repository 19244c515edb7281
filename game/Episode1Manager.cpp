#include "game/Episode1Manager.h"

#include "game/AdBreak.h"
#include "game/AnswerText.h"
#include "platform/engine/Log.h"

void Episode1Manager::Awake() {
    // What can play after each clip: the scene keeps open only that.
    ahead_.After(Tape1Scene1, {Tape1Scene2});
    ahead_.After(Tape1Scene2, {Tape1Scene3, Tape1Scene2Failed2});
    ahead_.After(Tape1Scene2Failed2, {Tape1Scene3, Tape1Scene2Failed2});
    ahead_.After(Tape1Scene3, {Tape1End, Tape1Scene3Falied1});
    ahead_.After(Tape1Scene3Falied1, {Tape1End, Tape1Scene3Falied1});
    ahead_.Open(*this, Tape1Scene1);
}

void Episode1Manager::Start() {
    // Tape1Scene3Input is left as the scene has it: hidden until its question.
    HidePanel(inputText);
    HidePanel(buttons);
    OnClipEnd(*this, Tape1Scene1, "Tape1Scene1Finished", &Episode1Manager::Tape1Scene1Finished);
    OnClipEnd(*this, Tape1Scene2, "Tape1Scene2Finished", &Episode1Manager::Tape1Scene2Finished);
    OnClipEnd(*this, Tape1Scene3, "Tape1Scene3Finished", &Episode1Manager::Tape1Scene3Finished);
    OnClipEnd(*this, Tape1End, "Tape1EndFinished", &Episode1Manager::Tape1EndFinished);
}

// The traveller asks: will you walk with me?
void Episode1Manager::Tape1Scene1Finished(tp::video::VideoPlayer*) {
    ShowPanel(inputText);
}

// Either answer goes on to the bridge; any other text keeps the traveller waiting.
void Episode1Manager::ReadStringInput(const std::string& text) {
    const std::string answer = LowerAnswer(text);
    if (answer != "yes" && answer != "no") return RefuseAnswer(inputText);
    HidePanel(inputText);
    DeactivateClip(Tape1Scene1);
    PlayNext(Tape1Scene2);
}

// The old bridge: how do you cross it?
void Episode1Manager::Tape1Scene2Finished(tp::video::VideoPlayer*) {
    ShowPanel(buttons);
}

void Episode1Manager::Tape1Scene2RightAnswer() {
    HidePanel(buttons);
    DeactivateClip(Tape1Scene2);
    PlayNext(Tape1Scene3);
}

// The planks give way; the buttons stay for another try.
void Episode1Manager::Tape1Scene2WrangAnswer() {
    DeactivateClip(Tape1Scene2);
    PlayNext(Tape1Scene2Failed2);
}

// The tree heavy with red fruit: what does the traveller pick?
void Episode1Manager::Tape1Scene3Finished(tp::video::VideoPlayer*) {
    ShowPanel(Tape1Scene3Input);
}

void Episode1Manager::ReadTape1Scene3Input(const std::string& text) {
    const std::string answer = LowerAnswer(text);
    if (Utf16Length(answer) != 5) return RefuseAnswer(Tape1Scene3Input);
    if (answer == "apple") {
        tp::Log::Info(answer);
        HidePanel(Tape1Scene3Input);
        DeactivateClip(Tape1Scene3);
        DeactivateClip(Tape1Scene3Falied1);
        PlayNext(Tape1End);
    } else {
        DeactivateClip(Tape1Scene3);
        PlayNext(Tape1Scene3Falied1);
    }
}

// The road home is clear: back to the menu, an interstitial first.
void Episode1Manager::Tape1EndFinished(tp::video::VideoPlayer*) {
    ShowInterstitialAndLoad(*this, 1);
}

void Episode1Manager::Lint(std::vector<std::string>& problems) const {
    ReportUnset(*this,
                {{"inputText", bool(inputText)},
                 {"buttons", bool(buttons)},
                 {"Tape1Scene3Input", bool(Tape1Scene3Input)},
                 {"Tape1Scene1", bool(Tape1Scene1)},
                 {"Tape1Scene2", bool(Tape1Scene2)},
                 {"Tape1Scene3", bool(Tape1Scene3)},
                 {"Tape1Scene2Failed2", bool(Tape1Scene2Failed2)},
                 {"Tape1Scene3Falied1", bool(Tape1Scene3Falied1)},
                 {"Tape1End", bool(Tape1End)}},
                problems);
}

void Episode1Manager::PlayNext(const ClipRef& clip) {
    ActivateAndPlay(clip);
    ahead_.Playing(clip);
}
