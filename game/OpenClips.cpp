#include "game/OpenClips.h"

#include <unordered_set>
#include <utility>

#include "platform/engine/Engine.h"

bool OpenClips::Claim(tp::Component& owner) {
    auto* video = owner.engine().Service<tp::video::VideoSystem>();
    if (video == nullptr) return false;
    video->ClaimClipOpening();
    return true;
}

void OpenClips::KeepOnly(std::vector<ClipRef> wanted) {
    std::unordered_set<const tp::video::VideoPlayer*> keep;
    for (const ClipRef& c : wanted) {
        if (!c) continue;
        keep.insert(c.get());
        c->Prepare();
    }
    std::vector<ClipRef> later;
    std::unordered_set<const tp::video::VideoPlayer*> listed;
    for (const ClipRef& c : retiring_) {
        if (!c || keep.count(c.get()) != 0 || !listed.insert(c.get()).second) continue;
        c->Release();
        if (c->prepared()) later.push_back(c);
    }
    for (const ClipRef& c : open_)
        if (c && keep.count(c.get()) == 0 && listed.insert(c.get()).second) later.push_back(c);
    retiring_ = std::move(later);
    open_ = std::move(wanted);
}

void ClipsAhead::After(const ClipRef& clip, std::vector<ClipRef> next) {
    steps_.push_back({clip, std::move(next)});
}

void ClipsAhead::Open(tp::Component& owner, const ClipRef& first) {
    claimed_ = OpenClips::Claim(owner);
    Playing(first);
}

void ClipsAhead::Playing(const ClipRef& clip) {
    if (!claimed_ || !clip) return;
    std::vector<ClipRef> wanted{clip};
    std::vector<ClipRef> next;
    for (const Step& step : steps_)
        if (step.clip.get() == clip.get())
            next.insert(next.end(), step.next.begin(), step.next.end());
    wanted.insert(wanted.end(), next.begin(), next.end());
    open_.KeepOnly(std::move(wanted));
    clip->CueAtEnd(std::move(next));
}
