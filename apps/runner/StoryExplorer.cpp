/*
 * Maps a scene by playing it headless and trying each button and listed text at each point where
 * it comes to rest. The search is breadth first over paths of actions. An engine is never rewound:
 * each step starts a new one, plays the path again and then takes one more action. Observe turns
 * the trace events of that step into nodes and edges, and Signature tells whether the resting
 * point reached is new. This relies on the scene playing the same way each time, as a path is only
 * a list of widgets and texts.
 */
#include "apps/runner/StoryExplorer.h"

#include <functional>
#include <memory>
#include <set>

#include "apps/runner/HeadlessRunner.h"
#include "apps/runner/StoryDataMap.h"
#include "platform/ui/Widgets.h"
#include "platform/video/VideoPlayer.h"

namespace tp::runner {
namespace {

// Settle gives up silently at this limit, and the search goes on from wherever the scene then
// stands.
constexpr long kSettleFrames = 300L * kFramesPerSecond;  // a clip longer than this is cut short
// Bounds the search: the 501st distinct resting point makes Run fail rather than leave a partial
// map that looks complete.
constexpr size_t kMaxStates = 500;

// One thing a player can do: click the button at `path`, or type `text` into the field there.
// `label` is what the map writes on the edge.
struct Action {
    bool typed = false;
    std::string path;
    std::string text;
    std::string label;
};

// One replay from a fresh start.
struct Replay {
    // The runner holds on to the engine, and its trace callback to this struct, so a Replay must
    // stay where it is once Begin has filled it. The runner is declared last so that it is
    // destroyed before the things it uses.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::vector<TraceEvent> events;
    std::unique_ptr<HeadlessRunner> runner;
};

// Visits parents before children and leaves out the persistent objects, so widgets and state
// outside the scene play no part in the map.
void ForEachSceneObject(const Engine& engine, const std::function<void(const GameObject&)>& fn) {
    std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
        fn(o);
        for (const auto& c : o.children()) walk(*c);
    };
    for (const auto& root : engine.sceneRoots()) walk(*root);
}

// Looks through the whole subtree, inactive children included, because a panel may turn its
// widgets on later than itself.
bool HasWidget(const GameObject& o) {
    if (o.GetComponent<ui::Button>() != nullptr || o.GetComponent<ui::InputField>() != nullptr)
        return true;
    for (const auto& c : o.children())
        if (HasWidget(*c)) return true;
    return false;
}

// When several objects share a path, the first in scene order is returned. The pointer is good
// only while that scene stays loaded.
const GameObject* SceneObject(const Engine& engine, const std::string& path) {
    const GameObject* found = nullptr;
    ForEachSceneObject(engine, [&](const GameObject& o) {
        if (found == nullptr && o.Path() == path) found = &o;
    });
    return found;
}

class Explorer {
public:
    Explorer(const GameOptions& options, int sceneIndex, const TypedAnswers& typed, StoryMap& map,
             std::set<std::string>& unlisted)
        : options_(options),
          sceneIndex_(sceneIndex),
          typed_(typed),
          map_(map),
          unlisted_(unlisted) {}

    bool Run(std::string& error) {
        // The one empty path stands for the resting point reached by loading the scene and doing
        // nothing.
        std::vector<std::vector<Action>> todo{{}};
        std::set<std::string> seen;
        {
            Replay start;
            if (!Begin(start, error)) return false;
            if (start.engine->activeSceneIndex() != sceneIndex_) {
                error = "the scene " + std::to_string(sceneIndex_) + " did not load";
                return false;
            }
            map_.AddNode({"start", "start", MapNode::Kind::Start});
            // The opening has no answer behind it, so its first clip is drawn as following
            // "start".
            Observe(*start.engine, start.events, nullptr, false);
            seen.insert(Signature(*start.engine));
        }
        while (!todo.empty()) {
            if (seen.size() > kMaxStates) {
                error = "more than " + std::to_string(kMaxStates) +
                        " resting points; a map of this scene would be incomplete";
                return false;
            }
            const std::vector<Action> path = todo.front();
            todo.erase(todo.begin());
            Replay at;
            // Brings a fresh engine to the resting point just to list its actions. Each action
            // then gets its own engine, so a point with three actions costs four replays.
            if (!Begin(at, error) || !Follow(at, path, error)) return false;
            // The widgets now belong to another scene, which is not this map's to explore.
            if (at.engine->activeSceneIndex() != sceneIndex_) continue;  // handed back
            for (const Action& action : Actions(*at.engine)) {
                std::vector<Action> next = path;
                next.push_back(action);
                Replay step;
                if (!Begin(step, error) || !Follow(step, path, error)) return false;
                if (!Act(step, action, error)) return false;
                // Act has already drawn its edges by now, so an answer that leads back to a known
                // resting point is still on the map; it is just not explored again.
                if (seen.insert(Signature(*step.engine)).second) todo.push_back(next);
            }
        }
        return true;
    }

private:
    // Brings a new engine to the scene's first resting point: set up, boot, one frame in the first
    // scene, load the wanted scene, settle. Scene 0 is refused along with indexes outside the
    // build order.
    bool Begin(Replay& r, std::string& error) {
        std::vector<LoadProblem> problems;
        if (!SetUpEngine(*r.engine, options_, problems) ||
            !r.engine->OpenBuildOrder("build-order.json", problems)) {
            for (const auto& p : problems) error += p.Format() + "\n";
            return false;
        }
        if (sceneIndex_ <= 0 || size_t(sceneIndex_) >= r.engine->buildOrder().size()) {
            error = "the build order has no scene " + std::to_string(sceneIndex_);
            return false;
        }
        r.runner = std::make_unique<HeadlessRunner>(
            *r.engine, [&r](const TraceEvent& e) { r.events.push_back(e); });
        r.engine->Boot();
        r.runner->Frame();  // the first scene starts the ad manager
        // Drops the events of the boot, so that the opening step holds just what the wanted scene
        // did.
        r.events.clear();
        r.engine->LoadScene(sceneIndex_);
        r.runner->Frame();
        // The trace names clips by their object's name; the map by their path.
        ForEachSceneObject(*r.engine, [&](const GameObject& o) {
            // Filled before Settle, because a hand-back during it would replace these objects. If
            // two clips share a name, the first one found keeps it.
            if (o.GetComponent<video::VideoPlayer>() != nullptr)
                clips_.emplace(o.name(), std::make_pair(ClipNodeId(o), o.name()));
        });
        Settle(r);
        return true;
    }

    // Runs until no clip plays for a whole frame, so that what the last end asked for (a
    // scene load, say) has taken effect; a hand-back ends it.
    void Settle(Replay& r) {
        // Two quiet looks in a row are needed, with a frame between them. If a clip ends and the
        // next starts one frame later, the first look is quiet, the second finds a clip playing,
        // and the wait starts over.
        bool quietBefore = false;
        for (long i = 0; i < kSettleFrames && r.engine->activeSceneIndex() == sceneIndex_; ++i) {
            bool playing = false;
            ForEachSceneObject(*r.engine, [&](const GameObject& o) {
                if (auto* v = o.GetComponent<video::VideoPlayer>(); v != nullptr && v->isPlaying())
                    playing = true;
            });
            if (!playing && quietBefore) return;
            quietBefore = !playing;
            r.runner->Frame();
        }
    }

    // Runs the action as a one-command play script, so clicks and typing go through the same
    // runner as a script's. It does not wait for the clips that follow; the caller settles.
    bool Execute(Replay& r, const Action& a, std::string& error) {
        ScriptCommand cmd;
        cmd.kind = a.typed ? ScriptCommand::Kind::Type : ScriptCommand::Kind::Click;
        cmd.path = a.path;
        cmd.text = a.text;
        if (!r.runner->Run({cmd}, error)) {
            error = a.path + ": " + error;
            return false;
        }
        return true;
    }

    // Settles after each action, since the next widget may not be on until the clips in between
    // have ended.
    bool Follow(Replay& r, const std::vector<Action>& path, std::string& error) {
        for (const Action& a : path) {
            if (!Execute(r, a, error)) return false;
            Settle(r);
        }
        return true;
    }

    // Takes the action and maps what it led to.
    bool Act(Replay& r, const Action& action, std::string& error) {
        // The panel is looked up before the action, which may change the scene, and the events of
        // the replayed path are dropped so that Observe sees this step alone.
        const GameObject* widget = SceneObject(*r.engine, action.path);
        const GameObject* panel = widget != nullptr ? PanelOf(*widget) : nullptr;
        r.events.clear();
        if (!Execute(r, action, error)) return false;
        const std::string panelPath = panel != nullptr ? panel->Path() : "";
        // The answer counts as a failure if its panel is still open right after the action. This
        // is read before Settle, as the clips that follow may open or close panels.
        const Answer answer{panel != nullptr ? QuestionNodeId(*panel) : "", action.label,
                            panel != nullptr && panel->activeInHierarchy()};
        Settle(r);
        // Looked up again: a hand-back has replaced the scene's objects.
        const GameObject* after = SceneObject(*r.engine, panelPath);
        Observe(*r.engine, r.events, &answer, after != nullptr && after->activeInHierarchy());
        return true;
    }

    // The answer that began a step. `question` is empty when the widget has no panel, and then no
    // answer edge is drawn.
    struct Answer {
        std::string question;
        std::string label;
        bool fails;
    };

    // Maps the events of one step: the clip an answer started, what each clip's end did.
    void Observe(const Engine& engine, const std::vector<TraceEvent>& events, const Answer* answer,
                 bool questionOpen) {
        // The node the next edge leaves from: "start" for the opening, nothing after an answer,
        // then the last clip that ended. If answer "Yes" starts clip A, and B starts when A ends,
        // the map gets question to A labelled "Yes", then A to B.
        std::string current = answer == nullptr ? "start" : "";
        bool pendingAnswer = answer != nullptr, followed = false, adAsked = false;
        for (const TraceEvent& event : events) {
            const TraceKind kind = event.kind;
            if (kind == TraceKind::ClipStarted) {
                auto clip = clips_.find(event.subject);
                if (clip == clips_.end()) continue;
                const std::string id = clip->second.first;
                map_.AddNode({id, clip->second.second, MapNode::Kind::Clip});
                // Only the first clip after an answer gets its label; later clips follow from the
                // one that ended before them.
                if (pendingAnswer && !answer->question.empty()) {
                    map_.AddEdge({answer->question, id, answer->label,
                                  answer->fails ? MapEdge::Kind::Failure : MapEdge::Kind::Answer});
                } else if (!current.empty()) {
                    map_.AddEdge({current, id, "", MapEdge::Kind::Follows});
                    followed = true;
                }
                pendingAnswer = false;
            } else if (kind == TraceKind::ClipEnded) {
                if (auto clip = clips_.find(event.subject); clip != clips_.end())
                    current = clip->second.first;
                // Both flags describe the latest clip end, so an advertisement asked for after an
                // earlier clip does not mark this one's hand-back.
                followed = adAsked = false;
            } else if (kind == TraceKind::ObjectOn) {
                const GameObject* o = SceneObject(engine, event.subject);
                // An object that turns on is a question if it holds a widget and a clip has ended
                // before it; anything shown earlier is not drawn as one.
                if (o == nullptr || !HasWidget(*o) || current.empty() || current == "start")
                    continue;
                // Remembered by path for all later replays, so that PanelOf can tell which
                // question a widget belongs to.
                panels_.insert(o->Path());
                map_.AddNode({QuestionNodeId(*o), CaptionOf(*o), MapNode::Kind::Question});
                map_.AddEdge({current, QuestionNodeId(*o), "", MapEdge::Kind::Follows});
                followed = true;
            } else if (kind == TraceKind::AdNetwork || kind == TraceKind::AdSkipped) {
                adAsked = true;
            } else if (kind == TraceKind::SceneLoaded && !current.empty()) {
                const int index = event.scene;
                // Loading the explored scene itself, as Begin does, is not a hand-back.
                if (index == sceneIndex_) continue;
                map_.AddNode(
                    {EndNodeId(index), SceneLabel(index, engine.buildOrder()), MapNode::Kind::End});
                map_.AddEdge({current, EndNodeId(index), adAsked ? "interstitial" : "",
                              MapEdge::Kind::HandBack});
                followed = true;
                break;  // what follows belongs to the next scene
            }
        }
        // A failure clip that ended with its question still open.
        if (answer != nullptr && answer->fails && questionOpen && !followed && !current.empty())
            map_.AddEdge({current, answer->question, "try again", MapEdge::Kind::Again});
    }

    // Climbs from the widget to the nearest object seen opening as a question. If there is none,
    // as with a button that was there from the start, its parent stands in.
    const GameObject* PanelOf(const GameObject& widget) const {
        for (const GameObject* o = &widget; o != nullptr; o = o->parent())
            if (panels_.count(o->Path()) != 0) return o;
        return widget.parent();
    }

    // Lists what can be done now, in scene order: one action for each usable button and one for
    // each text listed for a usable field.
    std::vector<Action> Actions(const Engine& engine) {
        std::vector<Action> out;
        ForEachSceneObject(engine, [&](const GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* b = o.GetComponent<ui::Button>(); b != nullptr && b->interactable)
                out.push_back({false, o.Path(), "", CaptionOf(o)});
            if (auto* f = o.GetComponent<ui::InputField>(); f != nullptr && f->interactable) {
                auto it = typed_.find(o.Path());
                if (it == typed_.end()) {
                    // Reported to the caller instead of failing: the field is passed over, and the
                    // rest of the scene is still explored.
                    unlisted_.insert(o.Path());
                    return;
                }
                for (const std::string& text : it->second)
                    out.push_back({true, o.Path(), text, Quoted(text)});
            }
        });
        return out;
    }

    // The scene's index, then each object's path with '+' or '-' for its own active flag. Typed
    // text, counters and clip positions are not in it, so two points that differ only in those
    // count as one and the second is not explored.
    static std::string Signature(const Engine& engine) {
        std::string s = std::to_string(engine.activeSceneIndex());
        ForEachSceneObject(
            engine, [&](const GameObject& o) { s += (o.activeSelf() ? "+" : "-") + o.Path(); });
        return s;
    }

    const GameOptions& options_;
    int sceneIndex_;
    const TypedAnswers& typed_;
    StoryMap& map_;
    std::set<std::string>& unlisted_;
    // Kept across replays as strings, because each replay has its own engine and objects.
    std::set<std::string> panels_;
    std::map<std::string, std::pair<std::string, std::string>> clips_;  // name: node id, label
};

}  // namespace

// On failure `map` and `unlisted` keep what was found up to then, so the map is whole only when
// this returns true.
bool ExploreScene(const GameOptions& options, int sceneIndex, const TypedAnswers& typed,
                  StoryMap& map, std::set<std::string>& unlisted, std::string& error) {
    return Explorer(options, sceneIndex, typed, map, unlisted).Run(error);
}

}  // namespace tp::runner
