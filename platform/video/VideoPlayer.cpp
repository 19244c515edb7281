#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/EventCodec.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/video/ffmpeg/ClipFile.h"
#if TAPEPLAY_HAS_CLIP_PROBE
#include "platform/video/ffmpeg/ClipProbe.h"
#endif

namespace tp::video {
namespace {

// How long before a clip's end the clips that can follow it are cued: far more than decoding
// a frame takes, and little enough that those not chosen hold their decoders only briefly.
constexpr double kCueLead = 1.0;

}  // namespace

void VideoSystem::CheckClips(const std::vector<std::string>& paths) {
    std::vector<std::string> todo;
    for (const auto& p : paths)
        if (clipProblems_.try_emplace(p).second) todo.push_back(p);
#if TAPEPLAY_HAS_CLIP_PROBE
    // Opening a clip and decoding its first picture takes milliseconds of one core; a story of
    // many clips is checked on several.
    std::vector<std::string> found(todo.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++)
            if (std::string error; !ClipOpensForPlay(todo[i], error))
                found[i] = error.empty() ? "cannot open the clip " + todo[i] : error;
    };
    const size_t threads =
        std::min<size_t>({todo.size(), std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    for (size_t i = 0; i < todo.size(); ++i) clipProblems_[todo[i]] = std::move(found[i]);
#endif
}

const std::string& VideoSystem::ClipProblem(const std::string& path) {
    if (clipProblems_.find(path) == clipProblems_.end()) CheckClips({path});
    return clipProblems_[path];
}

void VideoSystem::SetOnScreen(VideoPlayer* player) {
    VideoPlayer* before = onScreen_.get();
    onScreen_ = Handle<VideoPlayer>(player);
    if (before != nullptr && before != player && before->isPlaying() && before->source())
        before->source()->Offscreen();
}

VideoSystem& InstallVideo(Engine& engine, std::filesystem::path clipRoot,
                          std::shared_ptr<ClipBackend> backend) {
    // A front end that shows pictures replaces the system installed before, and its hook with
    // it: a second hook would open every clip of a scene that claimed their opening.
    const VideoSystem* before = engine.Service<VideoSystem>();
    const int replaced = before != nullptr ? before->sceneHook_ : 0;
    auto& system =
        engine.SetService(std::make_shared<VideoSystem>(std::move(clipRoot), std::move(backend)));
    if (replaced != 0) engine.RemoveSceneLoadedHook(replaced);
    // Every clip of a freshly loaded scene, active or not, is opened before its first frame,
    // so a switch shows the next clip on the next frame; a scene that knows what can play next
    // opens only that.
    system.sceneHook_ = engine.AddSceneLoadedHook([&engine] {
        if (auto* current = engine.Service<VideoSystem>();
            current == nullptr || current->TakeClaim())
            return;
        engine.ForEachObject([](GameObject& o) {
            for (const auto& c : o.components())
                if (auto* p = dynamic_cast<VideoPlayer*>(c.get())) p->Prepare();
        });
    });
    return system;
}

bool VideoPlayer::Prepare() {
    if (prepared_) return !broken_;
    prepared_ = true;
    auto* system = engine().Service<VideoSystem>();
    if (system == nullptr) {
        broken_ = true;
        Log::Error("VideoPlayer " + gameObject()->Path() + ": no video system is installed");
        return false;
    }
    if (auto file = SubtitleFileFor(system->Resolve(clip)); file && !subtitlesRead_) {
        std::vector<std::string> problems;
        subtitles_ = LoadSubtitles(*file, problems);
        for (const auto& p : problems) Log::Warning(p);
    }
    subtitlesRead_ = true;
    std::string error;
    source_ = system->backend().Open(system->Resolve(clip), length, error);
    if (!source_) {
        broken_ = true;
        Log::Error(error.empty() ? "cannot open the clip " + system->Resolve(clip) : error);
        return false;
    }
    return true;
}

void VideoPlayer::Release() {
    if (!prepared_ || broken_ || playing_) return;
    if (auto* system = engine().Service<VideoSystem>();
        system != nullptr && system->onScreen() == this)
        return;
    source_.reset();
    prepared_ = false;
    ended_ = false;
}

void VideoPlayer::Play() {
    if (playing_ || gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
    Prepare();
    if (ended_ && source_) source_->Rewind();
    playing_ = true;
    ended_ = false;
    cuedNext_ = false;
    startedAt_ = engine().time();
    if (auto* system = engine().Service<VideoSystem>()) system->SetOnScreen(this);
    if (source_) source_->Start();
    engine().Trace(TraceEvent::Of(TraceKind::ClipStarted, gameObject()->name()));
}

void VideoPlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    ended_ = false;
    if (source_) {
        source_->Stop();
        source_->Rewind();
    }
}

double VideoPlayer::clipTime() const {
    return playing_ ? engine().time() - startedAt_ : 0.0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) Play();
}

void VideoPlayer::OnDisable() {
    // An ended clip goes back to its start too, giving back what playing it took; it plays
    // from there when it is played again.
    if (ended_ && source_) {
        source_->Rewind();
        ended_ = false;
    }
    Stop();
}

void VideoPlayer::CueAtEnd(std::vector<Handle<VideoPlayer>> next) {
    cueAtEnd_ = std::move(next);
    cuedNext_ = false;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    // A broken clip ends at once, in the frame after its start, so the story never hangs.
    double len = source_ ? source_->length() : 0.0;
    if (!cuedNext_ && clipTime() + kCueLead >= len) {
        cuedNext_ = true;
        for (const Handle<VideoPlayer>& next : cueAtEnd_)
            if (VideoPlayer* p = next.get();
                p != nullptr && p != this && !p->playing_ && p->source_ != nullptr)
                p->source_->Cue();
    }
    if (clipTime() + 1e-9 >= len || (source_ && source_->reachedEnd())) Finish();
}

void VideoPlayer::Finish() {
    playing_ = false;
    ended_ = true;
    if (source_) source_->Stop();
    engine().Trace(TraceEvent::Of(TraceKind::ClipEnded, gameObject()->name()));
    endReached.Raise(this);
}

void VideoPlayer::Lint(std::vector<std::string>& problems) const {
    auto* system = gameObject()->engine().Service<VideoSystem>();
    if (system == nullptr) return;
    const std::string path = system->Resolve(clip);
    if (clip.empty()) {
        problems.push_back(gameObject()->Path() + ": the clip is not set");
    } else {
        // Lint opens the clip as the player will; a clip with a length may be left out.
        bool missing = false;
        ClipFileProblem(path, &missing);
        if (missing) {
            if (length <= 0)
                problems.push_back(gameObject()->Path() + ": the clip file " + path +
                                   " does not exist");
        } else if (const std::string& problem = system->ClipProblem(path); !problem.empty()) {
            // A build without a decoder (the browser's) checks only that the file is there.
            problems.push_back(gameObject()->Path() + ": " + problem);
        }
    }
}

void RegisterVideoTypes(TypeRegistry& registry) {
    registry.Register<VideoPlayer, Behaviour>("VideoPlayer")
        .Field("clip", &VideoPlayer::clip)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("length", &VideoPlayer::length)
        .Field("endReached", &VideoPlayer::endReached)
        .Op("Play", &VideoPlayer::Play)
        .Op("Stop", &VideoPlayer::Stop);
}

}  // namespace tp::video
