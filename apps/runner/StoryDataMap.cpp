/*
 * Draws a story's map straight from its data, without playing anything. It first adds a node for
 * each listed clip that has an object, then the start, then the edges that leave each clip's end,
 * then the questions with an edge for each answer. The edges come from StoryGraph, looked up by
 * position, so the loops here must walk clips and answers in the graph's own order. Nodes and
 * edges are tied together by the id strings built from the objects.
 */
#include "apps/runner/StoryDataMap.h"

#include "game/StoryGraph.h"

namespace tp::runner {
namespace {

class DataMapper {
public:
    DataMapper(const StoryController& story, const std::vector<SceneEntry>& buildOrder,
               StoryMap& map)
        : story_(story), graph_(story), buildOrder_(buildOrder), map_(map) {}

    void Run() {
        for (const StoryClip& c : story_.clips)
            if (const GameObject* clip = Object(c.clip.ref))
                map_.AddNode({ClipNodeId(*clip), clip->name(), MapNode::Kind::Clip});
        // The first listed clip is where the story starts. Without it the map keeps the clip nodes
        // added above but gets no start and no edges.
        if (story_.clips.empty() || !story_.clips.front().clip.ref) return;
        map_.AddNode({"start", "start", MapNode::Kind::Start});
        map_.AddEdge({"start", ClipNodeId(*Object(story_.clips.front().clip.ref)), "",
                      MapEdge::Kind::Follows});
        for (size_t i = 0; i < story_.clips.size(); ++i) MapEnd(i);
        for (size_t i = 0; i < story_.questions.size(); ++i) MapQuestion(i);
    }

private:
    // Null when the reference is empty, which callers treat as nothing to draw.
    static const GameObject* Object(const ClipRef& clip) {
        return clip ? clip->gameObject() : nullptr;
    }

    void MapEnd(size_t i) {
        const StoryClip& c = story_.clips[i];
        const GameObject* clip = Object(c.clip.ref);
        // The graph's ends share the index of story_.clips. An empty one means this clip's end
        // leads nowhere that can be drawn.
        const std::optional<StoryEdge>& edge = graph_.End(i);
        if (clip == nullptr || !edge) return;
        const std::string from = ClipNodeId(*clip);
        switch (edge->kind) {
            case StoryEdge::Kind::Ask:
                // A panel with no question (lint's problem) is still drawn as what it is.
                if (!edge->to)
                    map_.AddNode({QuestionNodeId(*edge->object),
                                  CaptionOf(*edge->object) + "\n(no question)",
                                  MapNode::Kind::Question});
                // When the panel does have a question, its node is left to MapQuestion, which
                // knows the full label.
                map_.AddEdge({from, QuestionNodeId(*edge->object), "", MapEdge::Kind::Follows});
                break;
            case StoryEdge::Kind::Play:
                AddClipNode(*edge->object);
                map_.AddEdge({from, ClipNodeId(*edge->object), "", MapEdge::Kind::Follows});
                break;
            case StoryEdge::Kind::HandBack:
                map_.AddNode({EndNodeId(c.end.scene), SceneLabel(c.end.scene, buildOrder_),
                              MapNode::Kind::End});
                map_.AddEdge(
                    {from, EndNodeId(c.end.scene), "interstitial", MapEdge::Kind::HandBack});
                break;
            // These kinds belong to answers and are drawn by MapPath, not from a clip's end.
            case StoryEdge::Kind::Right:
            case StoryEdge::Kind::Wrong:
                break;
        }
    }

    // A clip the story does not list (lint's problem) gets its node where it is named.
    void AddClipNode(const GameObject& clip) {
        map_.AddNode({ClipNodeId(clip), clip.name(), MapNode::Kind::Clip});
    }

    // Draws one answer: an edge from the question to the clip it plays and, for a wrong answer
    // that asks again, a second edge from that clip back to the question. An answer with no edge
    // in the graph is left out.
    void MapPath(const std::string& question, const std::optional<StoryEdge>& edge,
                 const std::string& label) {
        if (!edge) return;
        const GameObject& clip = *edge->object;
        const bool fails = edge->kind == StoryEdge::Kind::Wrong;
        AddClipNode(clip);
        map_.AddEdge({question, ClipNodeId(clip), label,
                      fails ? MapEdge::Kind::Failure : MapEdge::Kind::Answer});
        if (fails && edge->again)
            map_.AddEdge({ClipNodeId(clip), question, "try again", MapEdge::Kind::Again});
    }

    void MapQuestion(size_t i) {
        const StoryQuestion& q = story_.questions[i];
        const GameObject* panel = q.panel.ref.get();
        if (panel == nullptr) return;
        const std::string id = QuestionNodeId(*panel);
        std::string label = CaptionOf(*panel);
        if (q.typed && q.typed->letters > 0)
            label += "\n(typed, " + std::to_string(q.typed->letters) + " letters)";
        else if (q.typed)
            label += "\n(typed)";
        map_.AddNode({id, label, MapNode::Kind::Question});
        // One flat list: the buttons, then the accepted texts, then the "otherwise" answer if
        // there is one. With two buttons, two accepted texts and an otherwise, they sit at 0-1,
        // 2-3 and 4.
        const auto& answers = graph_.Answers(i);
        size_t answer = 0;
        for (const ButtonAnswer& b : q.buttons) {
            // The counter moves on even when the button is missing; otherwise each later answer
            // would be drawn with its neighbour's edge.
            const auto& edge = answers[answer++];
            if (const ui::Button* button = b.button.ref.get())
                MapPath(id, edge, CaptionOf(*button->gameObject()));
        }
        if (!q.typed) return;
        for (const AcceptedText& a : q.typed->accept)
            MapPath(id, answers[answer++], Quoted(a.text));
        if (q.typed->otherwise)
            MapPath(id, answers[answer++],
                    q.typed->letters > 0
                        ? "any other " + std::to_string(q.typed->letters) + " letters"
                        : "any other text");
    }

    // The story, build order and map are held by reference and must outlive the mapper;
    // MapStoryData uses it up within one statement.
    const StoryController& story_;
    const StoryGraph graph_;
    const std::vector<SceneEntry>& buildOrder_;
    StoryMap& map_;
};

}  // namespace

std::string SceneLabel(int index, const std::vector<SceneEntry>& buildOrder) {
    std::string label = "scene " + std::to_string(index);
    // The sign is tested before the cast, which would turn -1 into a huge index. With three
    // scenes, 2 gets its name and 3 is just "scene 3".
    if (index >= 0 && size_t(index) < buildOrder.size())
        label += ": " + buildOrder[size_t(index)].name;
    return label;
}

void MapStoryData(const StoryController& story, const std::vector<SceneEntry>& buildOrder,
                  StoryMap& map) {
    DataMapper(story, buildOrder, map).Run();
}

}  // namespace tp::runner
