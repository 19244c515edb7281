/*
 * Works out once, at construction, which clips may follow each listed clip, and afterwards only
 * looks them up. Each question is flattened into a list of its answer clips; those lists are
 * indexed by panel and by failure clip, and every story clip then gathers its successors from its
 * own end and the two indexes. Null clip references are dropped while gathering, so the stored
 * lists hold no null pointers.
 */
#include "game/StoryLookahead.h"

#include <unordered_set>

namespace {

using Player = tp::video::VideoPlayer;

void AddPath(std::vector<Player*>& out, const AnswerPath& path) {
    if (Player* p = path.clip.ref.get()) out.push_back(p);
}

std::vector<Player*> AnswersOf(const StoryQuestion& q) {
    std::vector<Player*> out;
    for (const ButtonAnswer& b : q.buttons) AddPath(out, b.path);
    if (q.typed) {
        for (const AcceptedText& a : q.typed->accept) AddPath(out, a.path);
        if (q.typed->otherwise) AddPath(out, *q.typed->otherwise);
    }
    return out;
}

// One failing path is enough: a clip reached by both a failing and a passing answer still counts
// as a failure clip.
bool Fails(const StoryQuestion& q, const Player* clip) {
    auto fails = [clip](const AnswerPath& p) { return p.fails && p.clip.ref.get() == clip; };
    for (const ButtonAnswer& b : q.buttons)
        if (fails(b.path)) return true;
    if (!q.typed) return false;
    for (const AcceptedText& a : q.typed->accept)
        if (fails(a.path)) return true;
    return q.typed->otherwise && fails(*q.typed->otherwise);
}

}  // namespace

StoryLookahead::StoryLookahead(const std::vector<StoryClip>& clips,
                               const std::vector<StoryQuestion>& questions) {
    std::unordered_map<const tp::GameObject*, std::vector<Player*>> byPanel;
    std::unordered_map<const Player*, std::vector<const std::vector<Player*>*>> failureOf;
    std::vector<std::vector<Player*>> answers;
    answers.reserve(questions.size());
    // failureOf will point into this vector, so it is filled completely before any address is
    // taken.
    for (const StoryQuestion& q : questions) answers.push_back(AnswersOf(q));
    for (size_t i = 0; i < questions.size(); ++i) {
        // If two questions share a panel, try_emplace keeps the answers of the first.
        if (const tp::GameObject* panel = questions[i].panel.ref.get())
            byPanel.try_emplace(panel, answers[i]);
        for (Player* p : answers[i])
            if (Fails(questions[i], p)) failureOf[p].push_back(&answers[i]);
    }
    for (const StoryClip& c : clips) {
        const Player* clip = c.clip.ref.get();
        if (clip == nullptr) continue;
        std::vector<Player*>& next = after_[clip];
        if (c.end.kind == ClipEnd::Kind::Play) {
            if (Player* p = c.end.next.ref.get()) next.push_back(p);
        } else if (c.end.kind == ClipEnd::Kind::Ask) {
            if (auto it = byPanel.find(c.end.panel.ref.get()); it != byPanel.end())
                next.insert(next.end(), it->second.begin(), it->second.end());
        }
        // While a failure clip plays, and after it, its question can still be answered.
        if (auto it = failureOf.find(clip); it != failureOf.end())
            for (const std::vector<Player*>* open : it->second)
                next.insert(next.end(), open->begin(), open->end());
        // Each once, in the story's order, so clips open (and report) in the same order every run.
        std::unordered_set<const Player*> seen;
        // The first occurrence stays: a failure clip W that ends by playing R, with answers W, G,
        // W, yields R, W, G.
        std::erase_if(next, [&seen](const Player* p) { return !seen.insert(p).second; });
    }
}

const std::vector<tp::video::VideoPlayer*>& StoryLookahead::After(
    const tp::video::VideoPlayer* clip) const {
    // Static, so the reference returned for an unknown clip stays valid.
    static const std::vector<tp::video::VideoPlayer*> kNone;
    auto it = after_.find(clip);
    return it == after_.end() ? kNone : it->second;
}
