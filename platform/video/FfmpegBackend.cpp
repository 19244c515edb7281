#include "platform/video/FfmpegBackend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <future>
#include <limits>
#include <mutex>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/engine/Log.h"
#include "platform/video/TimelineSource.h"
#include "platform/video/VideoPlayer.h"
#include "platform/video/ffmpeg/ClipDecoder.h"
#include "platform/video/ffmpeg/ClipFile.h"
#include "platform/video/ffmpeg/FfmpegClip.h"

namespace tp::video {

class DecodedSource;

// Clips open one at a time, in the order they were asked to: each decodes a few frames on the
// way to its first, and a scene's clips opening side by side would hold all of those pictures
// at once. The first clip of a scene, asked for first, opens first. A rewind does not queue: a
// stop may wait for one, and it must not wait for a scene's opening too.
class InTurn {
public:
    std::uint64_t Ticket() {
        std::lock_guard lock(mutex_);
        return next_++;
    }
    void Enter(std::uint64_t ticket) {
        std::unique_lock lock(mutex_);
        turn_.wait(lock, [&] { return serving_ == ticket; });
    }
    void Leave() {
        {
            std::lock_guard lock(mutex_);
            ++serving_;
        }
        turn_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable turn_;
    std::uint64_t next_ = 0;
    std::uint64_t serving_ = 0;
};

struct FfmpegBackend::State {
    Timing timing = Timing::RealTime;
    InTurn opening;  // clips opening
    AudioFormat format;
    SoundRoute route;
    bool paused = false;
    std::vector<DecodedSource*> live;
};

namespace {

// Exact timing asks for whole frames; the sound it decodes on the way is dropped.
constexpr std::size_t kDroppedSoundRoom = 1 << 16;
// Timestamps go through doubles; a frame due exactly at the asked time counts as due.
constexpr double kPtsSlack = 1e-6;
// A file's stated length that ends this much before its last frame does is too short: the clip
// plays to the end of that frame (variable-rate files often state the last frame's start).
constexpr double kShortLength = 0.001;

double LengthWithFrames(double stated, double framesEnd) {
    return framesEnd > stated + kShortLength ? framesEnd : stated;
}

void Fill(Picture& picture, const VideoFrame& frame) {
    picture.width = frame.width;
    picture.height = frame.height;
    picture.number = frame.number;
    picture.format = frame.format;
    for (int i = 0; i < 3; ++i) {
        picture.planes[i] = frame.planes[i];
        picture.pitches[i] = frame.pitches[i];
    }
}

}  // namespace

// A clip this backend opened; it stays on the backend's list while it lives.
class DecodedSource : public ClipSource {
public:
    DecodedSource(std::shared_ptr<FfmpegBackend::State> state, std::string path, double length)
        : state_(std::move(state)), path_(std::move(path)), length_(length) {
        state_->live.push_back(this);
    }
    ~DecodedSource() override { std::erase(state_->live, this); }

    double length() const override { return length_; }
    virtual FfmpegClip* clip() { return nullptr; }
    virtual void SetPaused(bool paused) { (void)paused; }
    // Takes in what finished in the background (a rewind), so what it let go is freed now, and
    // lets go of the decoding of a clip gone off screen, once it is no longer heard.
    virtual void Settle() {}
    // What decoding this clip holds now.
    virtual FfmpegBackend::Held held() { return {}; }

protected:
    // A clip that breaks while playing ends where it is, with one error line.
    void Break(double clipTime, const std::string& reason) {
        if (broken_) return;
        broken_ = true;
        length_ = std::min(length_, std::max(0.0, clipTime));
        Log::Error(reason.empty() ? "the clip " + path_ + " cannot be decoded" : reason);
    }

    std::shared_ptr<FfmpegBackend::State> state_;
    std::string path_;
    double length_;
    bool broken_ = false;
    Picture picture_;
};

namespace {

// Opens on a thread of its own, so a scene's clips open side by side; the first call that
// needs the clip waits for it. A clip that fails to open logs its error then and ends at once.
//
// A rewind (a clip played again, or stopped while playing) opens the file afresh and decodes on
// a thread of its own too, so a switch never waits for it on the main thread: until it is done
// the clip shows its first frame, kept from before, and starts once it is back at the
// beginning. The first frame kept is then the fresh decoder's, so the old one's pictures go.
//
// A clip gone off screen while it plays keeps only its time and the first frame: its decoder and
// the frames decoded ahead go at the next Settle (when the sound has moved to the clip on
// screen), and its next rewind opens the file afresh.
class RealTimeSource : public DecodedSource {
public:
    struct Opened {
        std::unique_ptr<FfmpegClip> clip;
        std::unique_ptr<VideoFrame> first;
        std::string error;
    };

    RealTimeSource(std::shared_ptr<FfmpegBackend::State> state, std::string path, double lengthHint)
        : DecodedSource(std::move(state), path, lengthHint), lengthHint_(lengthHint) {
        const AudioFormat format = state_->format;
        const std::uint64_t ticket = state_->opening.Ticket();
        opening_ = std::async(std::launch::async, [state = state_, ticket, path, format] {
            Opened o;
            state->opening.Enter(ticket);
            o.clip = FfmpegClip::Open(path, format, o.error);
            state->opening.Leave();
            // Nothing is queued yet, so the clip's current frame is its first.
            if (o.clip) o.first = ShareFrame(*o.clip->FrameAt(-1.0));
            return o;
        });
    }
    ~RealTimeSource() override {
        if (opening_.valid()) opening_.wait();
        if (rewinding_.valid()) rewinding_.wait();
        if (clip_) {
            state_->route.Forget(clip_.get());
            clip_->Stop();
        }
    }

    double length() const override {
        // Asking does not wait for the clip to open: the window opens meanwhile. Until it has,
        // the clip cannot have ended, as its first picture waits for the open.
        if (opening_.valid() &&
            opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return lengthHint_ > 0 ? lengthHint_ : std::numeric_limits<double>::infinity();
        const_cast<RealTimeSource*>(this)->Clip();
        if (clip_ == nullptr || broken_ || lengthHint_ > 0) return length_;
        return LengthWithFrames(length_, clip_->framesEnd());
    }
    // The clip, for the sound route: its sound may be read while it rewinds. None while it
    // opens.
    FfmpegClip* clip() override { return IfOpen(); }

    // A clip still opening or rewinding starts once it is ready.
    void Start() override {
        started_ = true;
        playAfterRewind_ = !state_->paused;
        if (FfmpegClip* c = Ready(false); c != nullptr && !state_->paused) c->Start();
    }
    // A clip still opening or rewinding is cued once it is ready.
    void Cue() override {
        cued_ = true;
        if (FfmpegClip* c = Ready(false); c != nullptr && !started_) c->Cue();
    }
    // Pausing leaves the worker idle rather than joining it in the middle of a frame; it ends
    // with the next rewind or with the clip.
    void Stop() override {
        started_ = false;
        playAfterRewind_ = false;
        if (FfmpegClip* c = Ready(rewinding_.valid())) c->Pause();
    }
    void Pause() override {
        if (FfmpegClip* c = Ready(true)) c->Pause();
    }
    void Rewind() override {
        offscreen_ = false;
        shelved_ = false;
        cued_ = false;
        FfmpegClip* c = Ready(false);
        // A rewind under way has the clip at its start already: nothing played since.
        if (c == nullptr) return;
        if (!first_) {
            if (!c->Rewind()) Break(0, c->lastError());
            return;
        }
        playAfterRewind_ = false;
        rewinding_ = std::async(std::launch::async, [this, c] {
            Rewound r;
            if (!c->Rewind()) {
                r.error = c->lastError();
                return r;
            }
            // Nothing is queued before the start, so the clip's current frame is its first.
            r.first = ShareFrame(*c->FrameAt(-1.0));
            // A clip started meanwhile plays on at once, not when its next picture is asked for.
            if (playAfterRewind_.load()) c->Start();
            return r;
        });
    }
    void Offscreen() override {
        offscreen_ = true;
        playAfterRewind_ = false;
    }
    void Settle() override {
        if (rewinding_.valid() &&
            rewinding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            Ready(false);
        // A rewind under way is let go of once it is done.
        if (offscreen_ && !shelved_ && clip_ && !rewinding_.valid() &&
            state_->route.selected() != clip_.get()) {
            clip_->Shelve();
            shelved_ = true;
        }
    }
    FfmpegBackend::Held held() override {
        FfmpegBackend::Held h;
        if (opening_.valid() &&
            opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return h;
        FfmpegClip* c = Ready(false);
        if (c == nullptr) return h;
        h.decoders = c->decoding() ? 1 : 0;
        h.framesQueued = c->framesQueued();
        return h;
    }
    void SetPaused(bool paused) override {
        playAfterRewind_ = started_ && !paused && !offscreen_;
        FfmpegClip* c = Ready(false);
        if (!started_ || c == nullptr || offscreen_) return;
        if (paused) {
            c->Pause();
        } else {
            c->Start();
        }
    }

    const Picture* PictureAt(double clipTime) override {
        if (Clip() == nullptr) return nullptr;
        FfmpegClip* c = Ready(false);
        if (c == nullptr) {
            Fill(picture_, *first_);
            return &picture_;
        }
        const VideoFrame* frame = c->FrameAt(clipTime);
        // Past the file's own length an ended clip is simply over; before it, it broke.
        const double duration = c->duration() > 0 ? c->duration() : length_;
        if (clipTime < std::min(length_, duration) && c->ended(clipTime))
            Break(clipTime, c->lastError());
        // The first frame again after a rewind is the kept one: the same picture, no new upload.
        Fill(picture_, frame->number == 0 && first_ ? *first_ : *frame);
        return &picture_;
    }

    DisplayShape displayShape() const override {
        const_cast<RealTimeSource*>(this)->Clip();
        return first_ ? first_->format.shape : DisplayShape{};
    }

    double soundClock() const override {
        if (!clip_ || rewinding_.valid() || !clip_->hasAudio() || clip_->soundEnded()) return -1;
        return clip_->audioClock();
    }

private:
    FfmpegClip* Clip() {
        if (opening_.valid()) {
            Opened o = opening_.get();
            clip_ = std::move(o.clip);
            first_ = std::move(o.first);
            if (!clip_) {
                Break(0, o.error);
            } else {
                if (std::string note = clip_->lastError(); !note.empty()) Log::Warning(note);
                if (lengthHint_ <= 0) length_ = clip_->duration();
                if (length_ <= 0) Break(0, "cannot read the length of the clip " + path_);
                if (started_ && !state_->paused) {
                    clip_->Start();
                } else if (cued_) {
                    clip_->Cue();
                }
            }
        }
        return clip_.get();
    }

    // The clip once it has opened, without waiting for that: null while it opens. What was
    // asked meanwhile (a start, the game's pause) is done as it opens (see Clip).
    FfmpegClip* IfOpen() {
        if (opening_.valid() &&
            opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        return Clip();
    }

    // The clip once it is open and no rewind is running on it (waiting for one if `wait`);
    // null while it opens or rewinds. A finished rewind starts the clip if it was started
    // meanwhile.
    FfmpegClip* Ready(bool wait) {
        FfmpegClip* c = IfOpen();
        if (c == nullptr || !rewinding_.valid()) return c;
        if (!wait && rewinding_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        if (Rewound r = rewinding_.get(); !r.error.empty()) {
            Break(0, r.error);
        } else if (r.first) {
            first_ = std::move(r.first);
        }
        if (started_ && !state_->paused && !offscreen_) {
            c->Start();
        } else {
            c->Pause();
            if (cued_ && !started_) c->Cue();
        }
        return c;
    }

    double lengthHint_;
    std::future<Opened> opening_;
    struct Rewound {
        std::string error;
        std::unique_ptr<VideoFrame> first;
    };
    std::future<Rewound> rewinding_;
    std::unique_ptr<FfmpegClip> clip_;
    std::unique_ptr<VideoFrame> first_;
    bool started_ = false;
    bool cued_ = false;  // may start soon: decodes its next frame as it waits
    bool offscreen_ = false;
    bool shelved_ = false;
    std::atomic<bool> playAfterRewind_{false};  // read by the rewinding thread
};

class ExactSource : public DecodedSource {
public:
    ExactSource(std::shared_ptr<FfmpegBackend::State> state, std::string path, double length,
                bool lengthHinted, std::unique_ptr<ClipDecoder> decoder,
                std::unique_ptr<VideoFrame> first)
        : DecodedSource(std::move(state), std::move(path), length),
          lengthHinted_(lengthHinted),
          decoder_(std::move(decoder)),
          current_(std::move(first)) {}

    void Rewind() override {
        std::string error;
        std::unique_ptr<VideoFrame> first = decoder_->Rewind(error);
        next_.reset();
        if (!first) {
            Break(0, error);
            return;
        }
        current_ = std::move(first);
    }

    DisplayShape displayShape() const override { return current_->format.shape; }

    double length() const override {
        if (broken_ || lengthHinted_) return length_;
        const VideoFrame& last = next_ ? *next_ : *current_;
        return LengthWithFrames(length_, last.pts + last.duration);
    }

    // Decodes on this thread until the frame after clipTime is known, so the frame shown at a
    // given time never depends on how fast the machine is.
    const Picture* PictureAt(double clipTime) override {
        std::unique_ptr<VideoFrame> frame;
        for (;;) {
            if (next_ && next_->pts <= clipTime + kPtsSlack) {
                current_ = std::move(next_);
                continue;
            }
            if (next_ || decoder_->videoDone()) break;
            sound_.clear();
            bool progressed = decoder_->Step(true, kDroppedSoundRoom, frame, sound_);
            if (frame) {
                next_ = std::move(frame);
            } else if (!progressed) {
                break;
            }
        }
        if (decoder_->failed() && !next_ && clipTime < length_)
            Break(clipTime, decoder_->TakeMessage());
        Fill(picture_, *current_);
        return &picture_;
    }

private:
    bool lengthHinted_;
    std::unique_ptr<ClipDecoder> decoder_;
    std::unique_ptr<VideoFrame> current_;
    std::unique_ptr<VideoFrame> next_;
    std::vector<std::uint8_t> sound_;
};

}  // namespace

FfmpegBackend::FfmpegBackend(Timing timing, AudioFormat sound) : state_(std::make_shared<State>()) {
#ifdef __GLIBC__
    // Decoded pictures are megabytes each. glibc raises its mmap threshold to the largest block
    // freed, after which such pictures come from the heap and what a rewound or closed clip
    // gives back stays with the process; a fixed threshold (its own starting value) returns it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    state_->timing = timing;
    state_->format = sound;
}

FfmpegBackend::~FfmpegBackend() = default;

std::unique_ptr<ClipSource> FfmpegBackend::Open(const std::string& path, double lengthHint,
                                                std::string& error) {
    bool missing = false;
    const std::string problem = ClipFileProblem(path, &missing);
    if (lengthHint > 0 && missing) return TimelineBackend().Open(path, lengthHint, error);
    if (state_->timing == Timing::RealTime) {
        if (!problem.empty()) {
            error = "cannot open the clip " + path + ": " + problem;
            return nullptr;
        }
        return std::make_unique<RealTimeSource>(state_, path, lengthHint);
    }
    auto decoder = ClipDecoder::Open(path, state_->format, error);
    if (!decoder) return nullptr;
    auto first = decoder->DecodeFirstFrame(error);
    if (!first) return nullptr;
    if (std::string note = decoder->TakeMessage(); !note.empty()) Log::Warning(note);
    double length = lengthHint > 0 ? lengthHint : decoder->length();
    if (length <= 0) {
        error = "cannot read the length of the clip " + path;
        return nullptr;
    }
    return std::make_unique<ExactSource>(state_, path, length, lengthHint > 0, std::move(decoder),
                                         std::move(first));
}

FfmpegBackend::Timing FfmpegBackend::timing() const {
    return state_->timing;
}
const AudioFormat& FfmpegBackend::soundFormat() const {
    return state_->format;
}
SoundRoute& FfmpegBackend::sound() {
    return state_->route;
}
bool FfmpegBackend::paused() const {
    return state_->paused;
}

void FfmpegBackend::Hear(ClipSource* source) {
    FfmpegClip* clip = nullptr;
    for (DecodedSource* s : state_->live)
        if (s == source) clip = s->clip();
    if (state_->route.selected() != clip) state_->route.Select(clip);
    // After the switch of sound, so a clip gone off screen is heard up to it.
    for (DecodedSource* s : state_->live) s->Settle();
}

FfmpegBackend::Held FfmpegBackend::held() const {
    Held total;
    for (DecodedSource* s : state_->live) {
        const Held h = s->held();
        total.decoders += h.decoders;
        total.framesQueued += h.framesQueued;
    }
    return total;
}

void FfmpegBackend::SetPaused(bool paused) {
    if (state_->paused == paused) return;
    state_->paused = paused;
    for (DecodedSource* s : state_->live) s->SetPaused(paused);
}

void FfmpegBackend::SetLoudness(float loudness) {
    state_->route.SetLoudness(loudness);
}

std::shared_ptr<FfmpegBackend> InstallDecodedVideo(tp::Engine& engine,
                                                   std::filesystem::path clipRoot,
                                                   FfmpegBackend::Timing timing) {
    auto backend = std::make_shared<FfmpegBackend>(timing);
    InstallVideo(engine, std::move(clipRoot), backend);
    return backend;
}

}  // namespace tp::video
