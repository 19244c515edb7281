#pragma once
// The map of an episode: its clips and questions as nodes, what follows each clip's end and
// where each answer leads as edges, failure clips looping back to their open question, and
// the hand-back to another scene as the end. Written as Graphviz DOT.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/GameObject.h"

namespace tp::runner {

struct MapNode {
    enum class Kind { Start, Clip, Question, End };
    std::string id;
    std::string label;
    Kind kind = Kind::Clip;
};

struct MapEdge {
    enum class Kind {
        Follows,  // a clip's end shows a question or plays the next clip
        Answer,   // an answer that leads on
        Failure,  // an answer that plays a failure clip; the question stays open
        Again,    // a failure clip ends and its question is still open
        HandBack  // an interstitial, then another scene
    };
    std::string from;
    std::string to;
    std::string label;
    Kind kind = Kind::Follows;
};

class StoryMap {
public:
    explicit StoryMap(std::string title) : title_(std::move(title)) {}

    // Each node and edge is kept once, in the order first added.
    void AddNode(MapNode node);
    void AddEdge(MapEdge edge);
    const std::vector<MapNode>& nodes() const { return nodes_; }
    const std::vector<MapEdge>& edges() const { return edges_; }

    std::string ToDot() const;

private:
    std::string title_;
    std::vector<MapNode> nodes_;
    std::vector<MapEdge> edges_;
    std::unordered_set<std::string> nodeIds_;
    std::unordered_set<std::string> edgeKeys_;  // from, to, label and kind
};

// Node ids and labels shared by the maps made from data and from play.
std::string ClipNodeId(const GameObject& clip);
std::string QuestionNodeId(const GameObject& panel);
std::string EndNodeId(int scene);
// The text a player reads on a panel or a button: its first non-empty Text, outside the
// widgets within it.
std::string CaptionOf(const GameObject& object);
std::string Quoted(const std::string& typed);

}  // namespace tp::runner
