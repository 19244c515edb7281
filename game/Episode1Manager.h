#pragma once
// Episode 1, "The Orchard Road": three story clips, three questions, then the final clip.
//   after Tape1Scene1: typed "yes" or "no", both right, no failure clip;
//   after Tape1Scene2: buttons, the wrong one plays Tape1Scene2Failed2;
//   after Tape1Scene3: typed "apple" (five letters), another five letters play Tape1Scene3Falied1.
// Where the episode stands is told only by which panels are shown and which clips are active.

#include <string>
#include <vector>

#include "game/EpisodeSteps.h"
#include "game/OpenClips.h"

class Episode1Manager : public tp::Behaviour {
public:
    // Scene references: the answer panels, then the clips.
    PanelRef inputText;
    PanelRef buttons;
    PanelRef Tape1Scene3Input;
    ClipRef Tape1Scene1;
    ClipRef Tape1Scene2;
    ClipRef Tape1Scene3;
    ClipRef Tape1Scene2Failed2;
    ClipRef Tape1Scene3Falied1;
    ClipRef Tape1End;

    // Widget reactions, bound by the scene.
    void ReadStringInput(const std::string& text);
    void Tape1Scene2RightAnswer();
    void Tape1Scene2WrangAnswer();
    void ReadTape1Scene3Input(const std::string& text);

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Plays the clip and keeps open what can follow it.
    void PlayNext(const ClipRef& clip);
    void Tape1Scene1Finished(tp::video::VideoPlayer* clip);
    void Tape1Scene2Finished(tp::video::VideoPlayer* clip);
    void Tape1Scene3Finished(tp::video::VideoPlayer* clip);
    void Tape1EndFinished(tp::video::VideoPlayer* clip);

    ClipsAhead ahead_;
};
