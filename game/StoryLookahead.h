#pragma once
// Which of a story's clips can play right after a given one, so that only those are kept open:
// the clip its end plays; the answers of the question it asks; and, for a failure clip, the
// answers of its question, which is still open (the failure clip itself among them, as a wrong
// answer plays it again).

#include <unordered_map>
#include <vector>

#include "game/StoryData.h"

class StoryLookahead {
public:
    StoryLookahead() = default;
    StoryLookahead(const std::vector<StoryClip>& clips,
                   const std::vector<StoryQuestion>& questions);

    // Empty for a clip the story does not list.
    const std::vector<tp::video::VideoPlayer*>& After(const tp::video::VideoPlayer* clip) const;

private:
    std::unordered_map<const tp::video::VideoPlayer*, std::vector<tp::video::VideoPlayer*>> after_;
};
