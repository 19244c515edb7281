#include "apps/runner/StoryDataMap.h"

#include <unordered_set>

namespace tp::runner {
namespace {

class DataMapper {
public:
    DataMapper(const StoryController& story, const std::vector<SceneEntry>& buildOrder,
               StoryMap& map)
        : story_(story), buildOrder_(buildOrder), map_(map) {}

    void Run() {
        for (const StoryClip& c : story_.clips)
            if (c.end.kind == ClipEnd::Kind::Nothing) waitsAtItsEnd_.insert(c.clip.ref.get());
        for (const StoryClip& c : story_.clips)
            if (const GameObject* clip = Object(c.clip.ref))
                map_.AddNode({ClipNodeId(*clip), clip->name(), MapNode::Kind::Clip});
        if (story_.clips.empty() || !story_.clips.front().clip.ref) return;
        map_.AddNode({"start", "start", MapNode::Kind::Start});
        map_.AddEdge({"start", ClipNodeId(*Object(story_.clips.front().clip.ref)), "",
                      MapEdge::Kind::Follows});
        for (const StoryClip& c : story_.clips) MapEnd(c);
        for (const StoryQuestion& q : story_.questions) MapQuestion(q);
    }

private:
    static const GameObject* Object(const ClipRef& clip) {
        return clip ? clip->gameObject() : nullptr;
    }

    void MapEnd(const StoryClip& c) {
        const GameObject* clip = Object(c.clip.ref);
        if (clip == nullptr) return;
        const std::string from = ClipNodeId(*clip);
        switch (c.end.kind) {
            case ClipEnd::Kind::Ask:
                if (const GameObject* panel = c.end.panel.ref.get()) {
                    // A panel with no question (lint's problem) is still drawn as what it is.
                    if (!Asked(*panel))
                        map_.AddNode({QuestionNodeId(*panel), CaptionOf(*panel) + "\n(no question)",
                                      MapNode::Kind::Question});
                    map_.AddEdge({from, QuestionNodeId(*panel), "", MapEdge::Kind::Follows});
                }
                break;
            case ClipEnd::Kind::Play:
                if (const GameObject* next = Object(c.end.next.ref)) {
                    AddClipNode(*next);
                    map_.AddEdge({from, ClipNodeId(*next), "", MapEdge::Kind::Follows});
                }
                break;
            case ClipEnd::Kind::HandBack:
                map_.AddNode({EndNodeId(c.end.scene), SceneLabel(c.end.scene, buildOrder_),
                              MapNode::Kind::End});
                map_.AddEdge(
                    {from, EndNodeId(c.end.scene), "interstitial", MapEdge::Kind::HandBack});
                break;
            case ClipEnd::Kind::Nothing:
                break;
        }
    }

    // A clip the story does not list (lint's problem) gets its node where it is named.
    void AddClipNode(const GameObject& clip) {
        map_.AddNode({ClipNodeId(clip), clip.name(), MapNode::Kind::Clip});
    }

    bool Asked(const GameObject& panel) const {
        for (const StoryQuestion& q : story_.questions)
            if (q.panel.ref.get() == &panel) return true;
        return false;
    }

    void MapPath(const std::string& question, const AnswerPath& path, const std::string& label) {
        const GameObject* clip = Object(path.clip.ref);
        if (clip == nullptr) return;
        AddClipNode(*clip);
        map_.AddEdge({question, ClipNodeId(*clip), label,
                      path.fails ? MapEdge::Kind::Failure : MapEdge::Kind::Answer});
        if (path.fails && waitsAtItsEnd_.count(path.clip.ref.get()) != 0)
            map_.AddEdge({ClipNodeId(*clip), question, "try again", MapEdge::Kind::Again});
    }

    void MapQuestion(const StoryQuestion& q) {
        const GameObject* panel = q.panel.ref.get();
        if (panel == nullptr) return;
        const std::string id = QuestionNodeId(*panel);
        std::string label = CaptionOf(*panel);
        if (q.typed && q.typed->letters > 0)
            label += "\n(typed, " + std::to_string(q.typed->letters) + " letters)";
        else if (q.typed)
            label += "\n(typed)";
        map_.AddNode({id, label, MapNode::Kind::Question});
        for (const ButtonAnswer& b : q.buttons)
            if (const ui::Button* button = b.button.ref.get())
                MapPath(id, b.path, CaptionOf(*button->gameObject()));
        if (!q.typed) return;
        for (const AcceptedText& a : q.typed->accept) MapPath(id, a.path, Quoted(a.text));
        if (q.typed->otherwise)
            MapPath(id, *q.typed->otherwise,
                    q.typed->letters > 0
                        ? "any other " + std::to_string(q.typed->letters) + " letters"
                        : "any other text");
    }

    const StoryController& story_;
    const std::vector<SceneEntry>& buildOrder_;
    StoryMap& map_;
    // The clips listed with nothing at their end: a failure clip among them returns to its
    // question.
    std::unordered_set<const video::VideoPlayer*> waitsAtItsEnd_;
};

}  // namespace

std::string SceneLabel(int index, const std::vector<SceneEntry>& buildOrder) {
    std::string label = "scene " + std::to_string(index);
    if (index >= 0 && size_t(index) < buildOrder.size())
        label += ": " + buildOrder[size_t(index)].name;
    return label;
}

void MapStoryData(const StoryController& story, const std::vector<SceneEntry>& buildOrder,
                  StoryMap& map) {
    DataMapper(story, buildOrder, map).Run();
}

}  // namespace tp::runner
