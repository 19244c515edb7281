#include "game/StoryController.h"

#include "game/AdBreak.h"
#include "game/AnswerText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

void StoryController::Awake() {
    if (clips.empty() || !OpenClips::Claim(*this)) return;
    lookahead_ = StoryLookahead(clips, questions);
    OpenAhead(clips.front().clip.ref.get());
}

void StoryController::PlayNext(const ClipRef& clip) {
    ActivateAndPlay(clip);
    OpenAhead(clip.get());
}

void StoryController::OpenAhead(tp::video::VideoPlayer* playing) {
    if (playing == nullptr) return;
    std::vector<ClipRef> wanted{ClipRef(playing)};
    for (tp::video::VideoPlayer* p : lookahead_.After(playing)) wanted.emplace_back(p);
    open_.KeepOnly(std::move(wanted));
}

void StoryController::Start() {
    for (const StoryQuestion& q : questions) HidePanel(q.panel.ref);
    for (const StoryClip& c : clips) {
        if (c.end.kind == ClipEnd::Kind::Nothing) continue;
        if (tp::video::VideoPlayer* player = c.clip.ref.get())
            player->endReached.AddListener(this, "ClipEnded",
                                           [this, &c](tp::video::VideoPlayer*) { ClipEnded(c); });
    }
    for (const StoryQuestion& q : questions) {
        for (const ButtonAnswer& b : q.buttons)
            if (tp::ui::Button* button = b.button.ref.get())
                button->onClick.AddListener(this, "Answer", [this, &q, &b] { Answer(q, b.path); });
        if (q.typed)
            if (tp::ui::InputField* field = q.typed->field.ref.get())
                field->onEndEdit.AddListener(this, "Typed",
                                             [this, &q](std::string text) { Typed(q, text); });
    }
}

void StoryController::ClipEnded(const StoryClip& clip) {
    switch (clip.end.kind) {
        case ClipEnd::Kind::Ask:
            ShowPanel(clip.end.panel.ref);
            break;
        case ClipEnd::Kind::Play:
            DeactivateClip(clip.clip.ref);
            PlayNext(clip.end.next.ref);
            break;
        case ClipEnd::Kind::HandBack:
            ShowInterstitialAndLoad(*this, clip.end.scene);
            break;
        case ClipEnd::Kind::Nothing:
            break;
    }
}

void StoryController::DeactivateAskers(const StoryQuestion& question) {
    for (const StoryClip& c : clips)
        if (c.end.kind == ClipEnd::Kind::Ask && c.end.panel.ref.get() == question.panel.ref.get())
            DeactivateClip(c.clip.ref);
}

void StoryController::Answer(const StoryQuestion& question, const AnswerPath& path) {
    if (path.fails) {
        DeactivateAskers(question);
        PlayNext(path.clip.ref);
        return;
    }
    HidePanel(question.panel.ref);
    DeactivateAskers(question);
    // Failure clips marked so are switched off; the others stay as they are.
    auto offWhenRight = [](const AnswerPath& p) {
        if (p.fails && p.offWhenRight) DeactivateClip(p.clip.ref);
    };
    for (const ButtonAnswer& b : question.buttons) offWhenRight(b.path);
    if (question.typed) {
        for (const AcceptedText& a : question.typed->accept) offWhenRight(a.path);
        if (question.typed->otherwise) offWhenRight(*question.typed->otherwise);
    }
    PlayNext(path.clip.ref);
}

void StoryController::Typed(const StoryQuestion& question, const std::string& text) {
    const TypedAnswer& typed = *question.typed;
    const std::string answer = LowerAnswer(text);
    auto refuse = [&typed] {
        if (tp::ui::InputField* field = typed.field.ref.get()) field->Refuse();
    };
    if (typed.letters > 0 && Utf16Length(answer) != static_cast<std::size_t>(typed.letters))
        return refuse();
    for (const AcceptedText& a : typed.accept) {
        if (answer != a.text) continue;
        if (typed.log && !a.path.fails) tp::Log::Info(answer);
        return Answer(question, a.path);
    }
    if (typed.otherwise) return Answer(question, *typed.otherwise);
    refuse();
}

void RegisterStoryTypes(tp::TypeRegistry& registry) {
    registry.Register<StoryController, tp::Behaviour>("StoryController")
        .Field("clips", &StoryController::clips)
        .Field("questions", &StoryController::questions);
}
