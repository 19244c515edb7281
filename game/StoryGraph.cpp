#include "game/StoryGraph.h"

#include "game/StoryController.h"

StoryGraph::StoryGraph(const StoryController& story)
    : clipCount_(story.clips.size()), ends_(clipCount_) {
    for (std::size_t i = 0; i < clipCount_; ++i)
        if (const tp::video::VideoPlayer* player = story.clips[i].clip.ref.get())
            clipNodes_.try_emplace(player, i);
    for (std::size_t i = 0; i < story.questions.size(); ++i)
        if (const tp::GameObject* panel = story.questions[i].panel.ref.get())
            questionNodes_.try_emplace(panel, clipCount_ + i);

    for (std::size_t i = 0; i < clipCount_; ++i) {
        const ClipEnd& end = story.clips[i].end;
        const tp::video::VideoPlayer* player = story.clips[i].clip.ref.get();
        switch (end.kind) {
            case ClipEnd::Kind::Ask:
                if (const tp::GameObject* panel = end.panel.ref.get())
                    ends_[i] = StoryEdge{StoryEdge::Kind::Ask, i, QuestionNode(panel), panel};
                break;
            case ClipEnd::Kind::Play:
                ends_[i] = ClipEdge(StoryEdge::Kind::Play, i, end.next);
                break;
            case ClipEnd::Kind::HandBack:
                if (player != nullptr)
                    ends_[i] =
                        StoryEdge{StoryEdge::Kind::HandBack, i, std::nullopt, player->gameObject()};
                break;
            case ClipEnd::Kind::Nothing:
                break;
        }
    }

    questions_.resize(story.questions.size());
    for (std::size_t q = 0; q < story.questions.size(); ++q) {
        const StoryQuestion& question = story.questions[q];
        auto& answers = questions_[q];
        const auto add = [&](const AnswerPath& path) {
            auto edge = ClipEdge(path.fails ? StoryEdge::Kind::Wrong : StoryEdge::Kind::Right,
                                 clipCount_ + q, path.clip);
            if (edge && edge->kind == StoryEdge::Kind::Wrong && edge->to)
                edge->again = story.clips[*edge->to].end.kind == ClipEnd::Kind::Nothing;
            answers.push_back(edge);
        };
        for (const ButtonAnswer& b : question.buttons) add(b.path);
        if (!question.typed) continue;
        for (const AcceptedText& a : question.typed->accept) add(a.path);
        if (question.typed->otherwise) add(*question.typed->otherwise);
    }
}

std::optional<std::size_t> StoryGraph::ClipNode(const tp::video::VideoPlayer* clip) const {
    const auto it = clipNodes_.find(clip);
    return it == clipNodes_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

std::optional<std::size_t> StoryGraph::QuestionNode(const tp::GameObject* panel) const {
    const auto it = questionNodes_.find(panel);
    return it == questionNodes_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

std::optional<StoryEdge> StoryGraph::ClipEdge(StoryEdge::Kind kind, std::size_t from,
                                              const ClipLink& link) const {
    const tp::video::VideoPlayer* clip = link.ref.get();
    if (clip == nullptr) return std::nullopt;
    return StoryEdge{kind, from, ClipNode(clip), clip->gameObject()};
}
