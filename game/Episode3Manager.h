#pragma once
// Episode 3, "The Lighthouse": two story clips, two questions, then the final clip.
//   after Tape3Scene1: buttons, the wrong one plays Tape3Scene1Failure;
//   after Tape3Scene2: buttons, the wrong one plays Tape3Scene2Failure.
// Where the episode stands is told only by which panels are shown and which clips are active.

#include <string>
#include <vector>

#include "game/EpisodeSteps.h"
#include "game/OpenClips.h"

class Episode3Manager : public tp::Behaviour {
public:
    // Scene references: the answer panels, then the clips.
    PanelRef Tape3Scene1Options;
    PanelRef Tape3Scene2Options;
    ClipRef Tape3Scene1;
    ClipRef Tape3Scene1Failure;
    ClipRef Tape3Scene2;
    ClipRef Tape3Scene2Failure;
    ClipRef Tape3End;

    // Widget reactions, bound by the scene.
    void Tape3Scene1RightAnswer();
    void Tape3Scene1WrangAnswer();
    void Tape3Scene2RightAnswer();
    void Tape3Scene2WrangAnswer();

    void Lint(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Plays the clip and keeps open what can follow it.
    void PlayNext(const ClipRef& clip);
    void Tape3Scene1Finished(tp::video::VideoPlayer* clip);
    void Tape3Scene2Finished(tp::video::VideoPlayer* clip);
    void Tape3EndFinished(tp::video::VideoPlayer* clip);

    ClipsAhead ahead_;
};
