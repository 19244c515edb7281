// Checks of a story beyond its file: every reference names one of the story's own clips and
// questions, every clip can be reached from the first, every question has a way on, every
// path can reach a hand-back, no clip's end plays the clip itself, no button answers twice,
// and every accepted answer can be typed. Each problem starts with the JSON pointer of the
// entry at fault.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "game/AnswerText.h"
#include "game/StoryController.h"
#include "game/StoryGraph.h"

namespace {

// Nodes are the graph's: the clips (0..clips-1), then the questions.
class StoryCheck {
public:
    StoryCheck(const StoryController& story, std::vector<std::string>& problems)
        : story_(story),
          graph_(story),
          problems_(problems),
          clipCount_(story.clips.size()),
          edges_(clipCount_ + story.questions.size()),
          again_(edges_.size()) {}

    void Run() {
        if (story_.clips.empty()) {
            problems_.push_back(story_.gameObject()->Path() + ": the story lists no clips");
            return;
        }
        CheckDuplicates();
        CheckFirstClip();
        for (size_t i = 0; i < clipCount_; ++i) LinkClip(i);
        for (size_t i = 0; i < story_.questions.size(); ++i) LinkQuestion(i);
        const std::vector<bool> reached = Reach(0, edges_);
        ReportUnreached(reached);
        ReportNoWayToAHandBack(reached);
    }

private:
    void Problem(const std::string& where, const std::string& what) {
        problems_.push_back(where + ": " + what);
    }

    int ClipNode(const tp::video::VideoPlayer* player) const {
        const auto node = graph_.ClipNode(player);
        return node ? int(*node) : -1;
    }
    int QuestionNode(const tp::GameObject* panel) const {
        const auto node = graph_.QuestionNode(panel);
        return node ? int(*node) : -1;
    }

    // The node an edge to a clip leads to; -1 (with a problem) when it is not a story clip, or
    // when the reference did not load (the loader has reported the path).
    int ClipTarget(const std::optional<StoryEdge>& edge, const ClipLink& link) {
        if (!edge) return -1;
        if (!edge->to)
            Problem(link.where, "the clip '" + link.path +
                                    "' is not one of the story's clips (list it under 'clips')");
        return edge->to ? int(*edge->to) : -1;
    }

    void CheckDuplicates() {
        for (size_t i = 0; i < clipCount_; ++i) {
            const ClipLink& c = story_.clips[i].clip;
            const int first = ClipNode(c.ref.get());
            if (first < 0 || size_t(first) == i) continue;
            duplicate_.insert(i);
            Problem(c.where, "the clip '" + c.path + "' is already listed at " +
                                 story_.clips[size_t(first)].where);
        }
        for (size_t i = 0; i < story_.questions.size(); ++i) {
            const PanelLink& p = story_.questions[i].panel;
            const int first = QuestionNode(p.ref.get());
            if (first >= 0 && size_t(first) - clipCount_ != i)
                Problem(p.where, "the panel '" + p.path + "' already holds the question at " +
                                     story_.questions[size_t(first) - clipCount_].where);
        }
    }

    void CheckFirstClip() {
        const ClipLink& first = story_.clips.front().clip;
        const tp::video::VideoPlayer* player = first.ref.get();
        if (player == nullptr) return;
        if (!player->playOnAwake || !player->gameObject()->activeSelf())
            Problem(first.where,
                    "the first clip '" + first.path +
                        "' must be active and play on awake: the story starts with it");
    }

    void LinkClip(size_t i) {
        const ClipEnd& end = story_.clips[i].end;
        const std::optional<StoryEdge>& edge = graph_.End(i);
        if (end.kind == ClipEnd::Kind::Ask && edge) {
            if (!edge->to)
                Problem(end.panel.where, "no question is asked on the panel '" + end.panel.path +
                                             "' (add one under 'questions')");
            else
                edges_[i].push_back(*edge->to);
        } else if (end.kind == ClipEnd::Kind::Play) {
            const int next = ClipTarget(edge, end.next);
            if (next < 0) return;
            edges_[i].push_back(size_t(next));
            // Its end starts it again: it never hands back, and a failure clip so made
            // restarts over the rest of the story for as long as it plays.
            if (size_t(next) == i)
                Problem(end.next.where, "the clip '" + end.next.path +
                                            "' plays itself at its end, so it starts again for "
                                            "ever and never hands back");
        }
    }

    void LinkPath(size_t question, const AnswerPath& path, const std::optional<StoryEdge>& edge) {
        const int target = ClipTarget(edge, path.clip);
        if (target < 0) return;
        edges_[question].push_back(size_t(target));
        // After a failure clip that does nothing at its end, the question is still open.
        if (edge->again) again_[size_t(target)].push_back(question);
        if (!path.fails) leadsOn_.insert(question);
    }

    void CheckInside(const tp::GameObject* widget, const std::string& what,
                     const std::string& where, const PanelLink& panel) {
        if (widget == nullptr || !panel.ref) return;
        for (const tp::GameObject* o = widget; o != nullptr; o = o->parent())
            if (o == panel.ref.get()) return;
        Problem(where, "the " + what + " is not inside the panel '" + panel.path +
                           "', so it is not shown with its question");
    }

    void CheckTypeable(const TypedAnswer& typed) {
        std::set<std::string> seen;
        for (const AcceptedText& a : typed.accept) {
            const std::string where = a.where + "/text";
            if (LowerAnswer(a.text) != a.text)
                Problem(where, "the answer '" + a.text +
                                   "' is not in lower case; typed text is lower-cased before it is "
                                   "compared, so it can never match");
            const size_t length = Utf16Length(a.text);
            if (typed.letters > 0 && length != size_t(typed.letters))
                Problem(where, "the answer '" + a.text + "' has " + std::to_string(length) +
                                   " letters but the gate lets only " +
                                   std::to_string(typed.letters) +
                                   " through: it can never be typed");
            if (const auto bad = Untypable(a.text))
                Problem(where, "the answer '" + a.text + "' holds the control character " + *bad +
                                   ", which no keyboard types: it can never match");
            if (!seen.insert(a.text).second)
                Problem(where,
                        "the answer '" + a.text + "' is accepted twice; only the first counts");
        }
    }

    // A press calls every listener its button has: listed twice, one press answers twice.
    void CheckButtonOnce(const ButtonAnswer& b) {
        const tp::ui::Button* button = b.button.ref.get();
        if (button == nullptr) return;
        const auto [at, first] = buttons_.emplace(button, b.where);
        if (!first)
            Problem(b.button.where, "the button '" + b.button.path + "' is already listed at " +
                                        at->second + ": one press would answer both ways at once");
    }

    void LinkQuestion(size_t i) {
        const StoryQuestion& q = story_.questions[i];
        const size_t node = clipCount_ + i;
        const auto& answers = graph_.Answers(i);
        size_t answer = 0;
        for (const ButtonAnswer& b : q.buttons) {
            CheckButtonOnce(b);
            CheckInside(b.button.ref ? b.button.ref->gameObject() : nullptr,
                        "button '" + b.button.path + "'", b.button.where, q.panel);
            LinkPath(node, b.path, answers[answer++]);
        }
        if (!q.typed) return;
        const TypedAnswer& typed = *q.typed;
        CheckInside(typed.field.ref ? typed.field.ref->gameObject() : nullptr,
                    "text field '" + typed.field.path + "'", typed.field.where, q.panel);
        CheckTypeable(typed);
        for (const AcceptedText& a : typed.accept) LinkPath(node, a.path, answers[answer++]);
        if (typed.otherwise) LinkPath(node, *typed.otherwise, answers[answer++]);
    }

    std::vector<bool> Reach(size_t from, const std::vector<std::vector<size_t>>& edges) const {
        std::vector<bool> seen(edges.size(), false);
        std::vector<size_t> todo{from};
        seen[from] = true;
        while (!todo.empty()) {
            const size_t n = todo.back();
            todo.pop_back();
            for (size_t m : edges[n]) {
                if (seen[m]) continue;
                seen[m] = true;
                todo.push_back(m);
            }
        }
        return seen;
    }

    std::string NodeName(size_t n) const {
        return n < clipCount_
                   ? "the clip '" + story_.clips[n].clip.path + "'"
                   : "the question on '" + story_.questions[n - clipCount_].panel.path + "'";
    }
    std::string NodeWhere(size_t n) const {
        return n < clipCount_ ? story_.clips[n].where : story_.questions[n - clipCount_].where;
    }

    void ReportUnreached(const std::vector<bool>& reached) {
        const std::string first = story_.clips.front().clip.path;
        for (size_t n = 0; n < edges_.size(); ++n) {
            if (reached[n] || duplicate_.count(n) != 0) continue;
            if (n < clipCount_)
                Problem(NodeWhere(n), NodeName(n) +
                                          " can never play: no path from the first clip '" + first +
                                          "' leads to it");
            else
                Problem(NodeWhere(n), NodeName(n) +
                                          " is never asked: no clip the story reaches "
                                          "ends by asking it");
        }
    }

    // The nodes that cannot reach a hand-back form closed groups; each group that leads
    // nowhere else is one problem: a clip after which nothing happens, a question with no
    // way on, or clips that only play each other.
    void ReportNoWayToAHandBack(const std::vector<bool>& reached) {
        std::vector<std::vector<size_t>> flow = edges_;
        for (size_t n = 0; n < flow.size(); ++n)
            flow[n].insert(flow[n].end(), again_[n].begin(), again_[n].end());
        const std::vector<bool> handsBack = ReachHandBack(flow);
        // A closed group is a strongly connected component with no edge out of it: everything
        // its nodes reach reaches them back.
        const std::vector<size_t> component = Components(flow);
        const size_t count =
            component.empty() ? 0 : *std::max_element(component.begin(), component.end()) + 1;
        std::vector<bool> closed(count, true);
        std::vector<std::vector<size_t>> members(count);
        for (size_t n = 0; n < flow.size(); ++n) {
            members[component[n]].push_back(n);
            for (size_t m : flow[n])
                if (component[m] != component[n]) closed[component[n]] = false;
        }
        std::vector<bool> reported(count, false);
        for (size_t n = 0; n < flow.size(); ++n) {
            const size_t c = component[n];
            if (!reached[n] || reported[c] || handsBack[n] || !closed[c]) continue;
            reported[c] = true;
            ReportClosedGroup(members[c]);
        }
    }

    // Which nodes have a way to a clip that hands back: a search back from those clips.
    std::vector<bool> ReachHandBack(const std::vector<std::vector<size_t>>& flow) const {
        std::vector<std::vector<size_t>> back(flow.size());
        for (size_t n = 0; n < flow.size(); ++n)
            for (size_t m : flow[n]) back[m].push_back(n);
        std::vector<bool> seen(flow.size(), false);
        std::vector<size_t> todo;
        for (size_t m = 0; m < clipCount_; ++m)
            if (story_.clips[m].end.kind == ClipEnd::Kind::HandBack) {
                seen[m] = true;
                todo.push_back(m);
            }
        while (!todo.empty()) {
            const size_t n = todo.back();
            todo.pop_back();
            for (size_t m : back[n]) {
                if (seen[m]) continue;
                seen[m] = true;
                todo.push_back(m);
            }
        }
        return seen;
    }

    // The strongly connected component of each node (Tarjan's, without recursion, so a long
    // chain of clips cannot exhaust the stack).
    static std::vector<size_t> Components(const std::vector<std::vector<size_t>>& flow) {
        constexpr size_t kUnseen = SIZE_MAX;
        std::vector<size_t> order(flow.size(), kUnseen), low(flow.size(), 0);
        std::vector<size_t> component(flow.size(), kUnseen);
        std::vector<size_t> stack;
        std::vector<std::pair<size_t, size_t>> calls;  // node, next edge to follow
        size_t counter = 0, components = 0;
        for (size_t root = 0; root < flow.size(); ++root) {
            if (order[root] != kUnseen) continue;
            calls.push_back({root, 0});
            order[root] = low[root] = counter++;
            stack.push_back(root);
            while (!calls.empty()) {
                auto& [n, edge] = calls.back();
                if (edge < flow[n].size()) {
                    const size_t m = flow[n][edge++];
                    if (order[m] == kUnseen) {
                        order[m] = low[m] = counter++;
                        stack.push_back(m);
                        calls.push_back({m, 0});
                    } else if (component[m] == kUnseen) {
                        low[n] = std::min(low[n], order[m]);
                    }
                    continue;
                }
                const size_t done = n;
                calls.pop_back();
                if (!calls.empty())
                    low[calls.back().first] = std::min(low[calls.back().first], low[done]);
                if (low[done] != order[done]) continue;
                for (;;) {
                    const size_t m = stack.back();
                    stack.pop_back();
                    component[m] = components;
                    if (m == done) break;
                }
                ++components;
            }
        }
        return component;
    }

    void ReportClosedGroup(const std::vector<size_t>& group) {
        auto question =
            std::find_if(group.begin(), group.end(), [&](size_t m) { return m >= clipCount_; });
        if (question != group.end()) {
            const size_t q = *question;
            Problem(NodeWhere(q),
                    leadsOn_.count(q) == 0
                        ? "no answer leads on: every answer plays a failure clip, so the question "
                          "never closes"
                        : "every answer leads back to this question; none reaches a hand-back");
        } else if (group.size() == 1) {
            // A clip whose end names a missing panel or clip is reported where it names it.
            if (story_.clips[group[0]].end.kind != ClipEnd::Kind::Nothing) return;
            Problem(NodeWhere(group[0]), "nothing follows the end of " + NodeName(group[0]) +
                                             " (no question, next clip or hand-back): the story "
                                             "stops here");
        } else {
            std::string names;
            for (size_t m : group)
                names += (names.empty() ? "'" : ", '") + story_.clips[m].clip.path + "'";
            Problem(
                NodeWhere(group[0]),
                "the clips " + names + " play one another in a loop and never reach a hand-back");
        }
    }

    // The first character of the text no keyboard types (a control character of C0, DEL or
    // C1; line breaks among them, as a field holds one line), written as \xNN or U+NNNN.
    static std::optional<std::string> Untypable(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            char code[8];
            if (c < 0x20 || c == 0x7f) {
                std::snprintf(code, sizeof code, "\\x%02x", c);
                return code;
            }
            // U+0080 to U+009F: C2 80 to C2 9F.
            if (c == 0xc2 && i + 1 < text.size()) {
                const auto next = static_cast<unsigned char>(text[i + 1]);
                if (next >= 0x80 && next <= 0x9f) {
                    std::snprintf(code, sizeof code, "U+%04X", unsigned(next));
                    return code;
                }
            }
        }
        return std::nullopt;
    }

    const StoryController& story_;
    const StoryGraph graph_;
    std::vector<std::string>& problems_;
    size_t clipCount_;
    std::vector<std::vector<size_t>> edges_;  // clip ends and answers
    std::vector<std::vector<size_t>> again_;  // failure clip back to its open question
    std::set<size_t> leadsOn_;                // questions with an answer that closes them
    std::set<size_t> duplicate_;              // clips listed a second time
    std::map<const tp::ui::Button*, std::string> buttons_;  // each answer button, where listed
};

}  // namespace

void StoryController::Lint(std::vector<std::string>& problems) const {
    StoryCheck(*this, problems).Run();
}

void StoryController::LintHandBacks(size_t scenes, std::vector<std::string>& problems) const {
    for (const StoryClip& c : clips) {
        if (c.end.kind != ClipEnd::Kind::HandBack || c.end.scene < 0) continue;
        const std::string where = c.end.where + "/handBack";
        const std::string range = scenes > 1 ? "a scene from 1 to " + std::to_string(scenes - 1)
                                             : "a scene after the first (the build order has "
                                               "only one)";
        if (c.end.scene == 0)
            problems.push_back(where +
                               ": scene 0 opens the game at launch: handing back to it starts "
                               "the game a second time over this one; hand back to " +
                               range);
        else if (size_t(c.end.scene) >= scenes)
            problems.push_back(where + ": the build order has no scene " +
                               std::to_string(c.end.scene) + " (it lists " +
                               std::to_string(scenes) + "); hand back to " + range);
    }
}
