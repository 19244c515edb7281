#pragma once
// A clip on its own object. Play on a playing clip does nothing; play on an ended clip starts
// it again; deactivating the object stops it. The screen and the sound belong to the clip that
// started last. A clip that cannot be opened logs one error line and ends at once.

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/video/ClipSource.h"
#include "platform/video/Subtitles.h"

namespace tp::video {

class VideoPlayer;

// The engine-wide video state: where clips live, how they open, which one is on screen.
class VideoSystem {
public:
    VideoSystem(std::filesystem::path clipRoot, std::shared_ptr<ClipBackend> backend)
        : clipRoot_(std::move(clipRoot)), backend_(std::move(backend)) {}

    const std::filesystem::path& clipRoot() const { return clipRoot_; }
    std::string Resolve(const std::string& clip) const { return (clipRoot_ / clip).string(); }
    ClipBackend& backend() { return *backend_; }

    VideoPlayer* onScreen() const { return onScreen_.get(); }
    // A clip that loses the screen while it plays cannot have it back before it plays again
    // from its start (play on a playing clip does nothing), so its source is told it is
    // off screen.
    void SetOnScreen(VideoPlayer* player);

    // A component that knows which of its scene's clips can play next claims their opening,
    // from its Awake; the scene's other clips then open only when asked (Prepare or Play).
    // Without a claim every clip of a scene opens at its load.
    void ClaimClipOpening() { claimed_ = true; }
    // Whether the scene just loaded made the claim; the next load starts unclaimed.
    bool TakeClaim() { return std::exchange(claimed_, false); }

    // Lint's check that each clip file opens for play, made once a file however many clips
    // share it. CheckClips opens the files not checked yet side by side; ClipProblem is then
    // empty for a file that opens, else the one-line reason.
    void CheckClips(const std::vector<std::string>& paths);
    const std::string& ClipProblem(const std::string& path);

private:
    friend VideoSystem& InstallVideo(Engine& engine, std::filesystem::path clipRoot,
                                     std::shared_ptr<ClipBackend> backend);
    std::filesystem::path clipRoot_;
    std::shared_ptr<ClipBackend> backend_;
    Handle<VideoPlayer> onScreen_;
    int sceneHook_ = 0;  // the engine's scene-loaded hook that opens the clips
    bool claimed_ = false;
    std::unordered_map<std::string, std::string> clipProblems_;
};

// Installs a VideoSystem on the engine, in place of one installed before; a scene's clips are
// opened when it loads, unless the scene claims their opening.
VideoSystem& InstallVideo(Engine& engine, std::filesystem::path clipRoot,
                          std::shared_ptr<ClipBackend> backend);

class VideoPlayer : public Behaviour {
public:
    // Scene data.
    std::string clip;  // path under the clip folder
    bool playOnAwake = false;
    float length = 0;  // a fixed length in seconds for tests; 0 reads the file
    Event<VideoPlayer*> endReached;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool ended() const { return ended_; }
    double clipTime() const;  // seconds since the clip started, in game time
    ClipSource* source() const { return source_.get(); }
    // The subtitle text showing now, from the clip's .vtt file; empty while it is not playing.
    std::string subtitleNow() const {
        return playing_ ? subtitles_.TextAt(clipTime()) : std::string();
    }
    const Subtitles& subtitles() const { return subtitles_; }

    // Opens the clip if it is not open yet; false (with one error line) when it cannot be.
    bool Prepare();
    // The clips that can play once this one ends: each open one is cued (ClipSource::Cue) a
    // second before this one's end, or at its start when it is shorter. Each Play starts over.
    void CueAtEnd(std::vector<Handle<VideoPlayer>> next);
    // Closes the clip so it holds no memory, for a clip that cannot play next; the next Prepare
    // or Play opens it again. A playing clip, the one on screen and a broken one stay as they are.
    void Release();
    bool prepared() const { return prepared_; }
    void Lint(std::vector<std::string>& problems) const override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Finish();
    std::unique_ptr<ClipSource> source_;
    Subtitles subtitles_;
    bool subtitlesRead_ = false;
    bool prepared_ = false;
    bool broken_ = false;
    bool playing_ = false;
    bool ended_ = false;
    double startedAt_ = 0;
    std::vector<Handle<VideoPlayer>> cueAtEnd_;
    bool cuedNext_ = false;
};

void RegisterVideoTypes(TypeRegistry& registry);

}  // namespace tp::video
