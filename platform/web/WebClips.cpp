/*
 * Plays the engine's clips on the page's video elements, tying each clip to its element by a
 * number. Open makes the clip, which enters the shared table under its id, and then asks the page
 * to load the element. The page answers later through the exported tp_web_clip functions, which
 * find the clip by id and set its state; the engine sees it through length and reachedEnd.
 */
#include "platform/web/WebClips.h"

#include <emscripten.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/engine/Log.h"

// The page's side of the clips, in library.js.
extern "C" {
void tp_clip_open(int id, const char* url, int playback);
void tp_clip_start(int id);
void tp_clip_stop(int id);
void tp_clip_rewind(int id);
void tp_clip_release(int id);
void tp_clips_set_paused(int paused);
void tp_clips_set_level(double level);
int tp_clip_picture(int id, int* width, int* height);
int tp_clips_holding();
int tp_clips_can_play(const char* urls);
void tp_clips_offer_keeping(const char* offers);
}

namespace tp::web {
namespace {

class WebClip;

// The table points at clips it does not own: a clip adds itself when built and removes itself when
// destroyed. Ids count up and are not handed out again, so a late report cannot reach a newer
// clip.
struct Clips {
    int nextId = 1;
    std::unordered_map<int, WebClip*> live;
    int preparing = 0;
};

Clips& State() {
    static Clips clips;
    return clips;
}

class WebClip : public video::ClipSource {
public:
    WebClip(int id, std::string path, double lengthHint, ClipTiming timing)
        : id_(id), path_(std::move(path)), length_(lengthHint), timing_(timing) {
        State().live[id_] = this;
        ++State().preparing;
    }
    ~WebClip() override {
        // A clip dropped while still loading must give back its place in the count, or preparing()
        // would stay true for good.
        if (!settled_) --State().preparing;
        State().live.erase(id_);
        tp_clip_release(id_);
    }

    double length() const override {
        // In virtual time, a clip opened with a hint of 8 answers 8 at once and keeps it after
        // Ready(12.5). With a hint of 0 it answers infinity until Ready, then 12.5.
        if (failed_) return 0;
        // In real time the element's end is the clip's end (reachedEnd): a stated length is no
        // guess at it, as a clip may wait for the network on the way.
        if (timing_ == ClipTiming::RealTime || (!settled_ && length_ <= 0))
            return std::numeric_limits<double>::infinity();
        return length_;
    }
    void Start() override { tp_clip_start(id_); }
    void Stop() override { tp_clip_stop(id_); }
    void Rewind() override {
        // Without this a replayed clip would count as ended before it played. A failure is not
        // cleared, so a failed clip stays at its end.
        ended_ = false;
        tp_clip_rewind(id_);
    }
    void Pause() override { tp_clip_stop(id_); }
    bool reachedEnd() const override {
        return failed_ || (timing_ == ClipTiming::RealTime && ended_);
    }

    void Ready(double duration) {
        // A repeated report, or one after a failure, must not settle the clip again, since the
        // count would drop twice.
        if (settled_) return;
        Settle();
        if (length_ <= 0) length_ = duration;
    }
    // Before its first frame or on the way: either way the clip ends, once.
    void Failed(const char* reason) {
        if (failed_) return;
        // A clip that fails on the way was settled by Ready already, so its place in the count is
        // gone.
        if (!settled_) Settle();
        failed_ = true;
        Log::Error(path_ + ": cannot play the clip: " + reason);
    }
    void Ended() { ended_ = true; }
    int id() const { return id_; }

private:
    void Settle() {
        settled_ = true;
        --State().preparing;
    }

    int id_;
    std::string path_;
    double length_;
    ClipTiming timing_;
    bool settled_ = false;
    bool failed_ = false;
    bool ended_ = false;
};

// Null once the clip is destroyed; the exported functions then drop the report.
WebClip* Find(int id) {
    auto it = State().live.find(id);
    return it == State().live.end() ? nullptr : it->second;
}

}  // namespace

std::unique_ptr<video::ClipSource> WebClipBackend::Open(const std::string& path, double lengthHint,
                                                        std::string& error) {
    (void)error;  // a load fails later, when the element reports it
    const int id = State().nextId++;
    // The clip is in the table before the page hears of its id, so a report made during
    // tp_clip_open itself would find it.
    auto clip = std::make_unique<WebClip>(id, path, lengthHint, timing_);
    tp_clip_open(id, path.c_str(), timing_ == ClipTiming::RealTime ? 1 : 0);
    return clip;
}

video::ClipReach WebClipBackend::CanPlay(const std::vector<std::string>& paths) {
    std::string urls;
    // Each path ends in a newline, as in "a.mp4\nb.mp4\n", so a path must not contain one.
    for (const auto& path : paths) urls += path + '\n';
    switch (tp_clips_can_play(urls.c_str())) {
        case 1:
            return video::ClipReach::Playable;
        case 2:
            return video::ClipReach::NeedsConnection;
        default:
            return video::ClipReach::Checking;
    }
}

void WebClipBackend::OfferKeeping(const std::vector<video::KeepOffer>& offers) {
    // Starting from an explicit array makes an empty set of offers "[]"; a default json value
    // would be written as "null".
    nlohmann::json list = nlohmann::json::array();
    for (const auto& offer : offers) list.push_back({{"name", offer.name}, {"clips", offer.paths}});
    tp_clips_offer_keeping(list.dump().c_str());
}

bool WebClipBackend::preparing() {
    return State().preparing > 0;
}

bool WebClipBackend::holding() const {
    return tp_clips_holding() != 0;
}

void WebClipBackend::SetPaused(bool paused) {
    tp_clips_set_paused(paused ? 1 : 0);
}

void WebClipBackend::SetLoudness(float loudness) {
    tp_clips_set_level(loudness);
}

bool WebClipBackend::PictureShape(const video::ClipSource& source, int& width, int& height) const {
    const auto* clip = dynamic_cast<const WebClip*>(&source);
    return clip != nullptr && tp_clip_picture(clip->id(), &width, &height) != 0;
}

}  // namespace tp::web

// What the page reports about an element, on the page's event loop; the engine acts on it in
// its next frame.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tp_web_clip_ready(int id, double duration) {
    if (auto* clip = tp::web::Find(id)) {
        // A duration that is not finite or not positive becomes 0, which leaves a length hint in
        // place.
        clip->Ready(std::isfinite(duration) && duration > 0 ? duration : 0);
    }
}
EMSCRIPTEN_KEEPALIVE void tp_web_clip_failed(int id, const char* reason) {
    if (auto* clip = tp::web::Find(id)) clip->Failed(reason);
}
EMSCRIPTEN_KEEPALIVE void tp_web_clip_ended(int id) {
    if (auto* clip = tp::web::Find(id)) clip->Ended();
}
}
