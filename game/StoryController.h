#pragma once
// An episode told by scene data instead of code: which clips play, what each clip's end does
// (ask a question on a panel, play the next clip, or hand back to a scene through an
// interstitial), and where each answer leads. It follows the episodes' own rules: a right
// answer hides its panel, switches off the clip that asked and plays the next; a wrong one
// plays its failure clip and leaves the question open; typed answers are read as theirs are.
// Like them it keeps no state: where the story stands is told by the panels and clips. It keeps
// open only the clips that can play next, so a story of any length costs a few clips' memory.

#include <string>
#include <vector>

#include "game/OpenClips.h"
#include "game/StoryData.h"
#include "game/StoryLookahead.h"

class StoryController : public tp::Behaviour {
public:
    // Scene data. The first clip is the one the episode opens with; it plays on awake.
    std::vector<StoryClip> clips;
    std::vector<StoryQuestion> questions;

    void Lint(std::vector<std::string>& problems) const override;
    // The checks that need the build order of `scenes` scene files: every hand-back loads a
    // scene of it after the first, which opens the game at launch.
    void LintHandBacks(size_t scenes, std::vector<std::string>& problems) const;

protected:
    void Awake() override;
    void Start() override;

private:
    // Plays the clip and keeps open what can follow it.
    void PlayNext(const ClipRef& clip);
    void OpenAhead(tp::video::VideoPlayer* playing);
    void ClipEnded(const StoryClip& clip);
    void Answer(const StoryQuestion& question, const AnswerPath& path);
    void Typed(const StoryQuestion& question, const std::string& text);
    // The clips whose end asks this question: an answer switches them off.
    void DeactivateAskers(const StoryQuestion& question);

    StoryLookahead lookahead_;
    OpenClips open_;
};

void RegisterStoryTypes(tp::TypeRegistry& registry);
