#pragma once
// Episode 2, "The Winter Forest": two story clips, two questions, then the final clip.
//   after Tape2Scene1: buttons, the wrong one plays Tape2Scene1Failed1;
//   after Tape2Scene2: typed "meat" (four letters), another four letters play Tape2Scene2Faile2.
// Where the episode stands is told only by which panels are shown and which clips are active.

#include <string>
#include <vector>

#include "game/EpisodeSteps.h"
#include "game/OpenClips.h"

class Episode2Manager : public tp::Behaviour {
public:
    // Scene references: the answer panels, then the clips.
    PanelRef Tape2Scene1Options;
    PanelRef Tape2Scene2Input;
    ClipRef Tape2Scene1;
    ClipRef Tape2Scene1Failed1;
    ClipRef Tape2Scene2;
    ClipRef Tape2Scene2Faile2;
    ClipRef Tape2End;

    // Widget reactions, bound by the scene.
    void Tape2Scene1RightAnswer();
    void Tape2Scene1WrangAnswer();
    void Tape2Scene2InputText(const std::string& text);

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Plays the clip and keeps open what can follow it.
    void PlayNext(const ClipRef& clip);
    void Tape2Scene1Finished(tp::video::VideoPlayer* clip);
    void Tape2Scene2Finished(tp::video::VideoPlayer* clip);
    void Tape2EndFinished(tp::video::VideoPlayer* clip);

    ClipsAhead ahead_;
};
