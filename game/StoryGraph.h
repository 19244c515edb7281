#pragma once
// A story's graph as its data gives it: the listed clips and the questions as nodes, what
// follows each clip's end and where each answer leads as edges. Lint checks the graph and the
// map draws it, so both see the same nodes and the same edges.

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/StoryData.h"

class StoryController;

struct StoryEdge {
    enum class Kind {
        Ask,       // a clip's end shows a question's panel
        Play,      // a clip's end plays the next clip
        HandBack,  // a clip's end hands back to another scene through an interstitial
        Right,     // an answer that leads on and closes the question
        Wrong      // an answer that plays a failure clip and leaves the question open
    };
    Kind kind = Kind::Play;
    std::size_t from = 0;
    // The node reached; none for a hand-back, and for a clip the story does not list or a panel
    // that holds no question (lint's problems, drawn by the map where they are named).
    std::optional<std::size_t> to;
    // The clip or the panel named; never null (a reference the loader could not resolve makes
    // no edge: the loader has reported it).
    const tp::GameObject* object = nullptr;
    // Wrong: the failure clip does nothing at its end, so the question is open again after it.
    bool again = false;
};

class StoryGraph {
public:
    explicit StoryGraph(const StoryController& story);

    // Nodes: the story's clips in their order (0 to clips-1), then its questions.
    std::size_t clipCount() const { return clipCount_; }
    std::size_t nodeCount() const { return clipCount_ + questions_.size(); }
    // The node of a clip or a panel: the first entry that lists it.
    std::optional<std::size_t> ClipNode(const tp::video::VideoPlayer* clip) const;
    std::optional<std::size_t> QuestionNode(const tp::GameObject* panel) const;

    // The edge of the clip's end, if it has one.
    const std::optional<StoryEdge>& End(std::size_t clip) const { return ends_[clip]; }
    // The edges of a question's answers, in the order of its entry (buttons, accepted texts,
    // any other text), one an answer; none for an answer whose clip did not load.
    const std::vector<std::optional<StoryEdge>>& Answers(std::size_t question) const {
        return questions_[question];
    }

private:
    std::optional<StoryEdge> ClipEdge(StoryEdge::Kind kind, std::size_t from,
                                      const ClipLink& link) const;

    std::size_t clipCount_;
    std::unordered_map<const tp::video::VideoPlayer*, std::size_t> clipNodes_;
    std::unordered_map<const tp::GameObject*, std::size_t> questionNodes_;
    std::vector<std::optional<StoryEdge>> ends_;
    std::vector<std::vector<std::optional<StoryEdge>>> questions_;
};
