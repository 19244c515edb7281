#pragma once
// One clip being played. Open leaves its first frame ready at once, holding little else until
// it starts (see ClipDecoder::Park); Start runs a worker thread that decodes ahead into a few
// finished frames and a short buffer of sound, fills both in one go and sleeps until either runs
// low. Sound comes out in the AudioFormat given to Open (interleaved signed 16-bit).
//
// Threads: everything but ReadAudio and audioClock belongs to one thread (the main one);
// ReadAudio and audioClock may be called from the audio device's thread. The owner stops that
// thread from calling in before destroying the clip.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/video/ffmpeg/AudioFormat.h"
#include "platform/video/ffmpeg/AudioRing.h"
#include "platform/video/ffmpeg/VideoFrame.h"

namespace tp::video {

class ClipDecoder;

class FfmpegClip {
public:
    // Null with a one-line error naming the file when it cannot be opened or has no frame.
    static std::unique_ptr<FfmpegClip> Open(const std::string& path, const AudioFormat& out,
                                            std::string& error);
    ~FfmpegClip();
    FfmpegClip(const FfmpegClip&) = delete;
    FfmpegClip& operator=(const FfmpegClip&) = delete;

    void Start();  // decode ahead and deliver sound; also resumes after Pause or Stop
    // Before a start: the worker opens the decoder again and decodes the frame after the first,
    // and waits there, so a start under load has its next frame (see ClipDecoder::Park). A
    // rewind parks the clip again.
    void Cue();
    void Pause();  // the worker idles and ReadAudio delivers nothing
    void Stop();   // ends the worker thread; the clip keeps its place
    // Back to the first frame, paused, for playing an ended clip again, with the memory decoding
    // ahead took given back: the file is opened afresh (a file gone meanwhile is sought in the
    // decoder the clip still holds). False when neither works; the clip then counts as ended
    // and lastError says why.
    bool Rewind();
    // For a clip that plays on unseen and unheard: the worker ends after the frame it is on, and
    // the decoder and the frames decoded ahead go with it, so the caller never waits for a frame.
    // Until the next Rewind, which opens the file afresh, Start does nothing and the clip keeps
    // its current frame.
    void Shelve();
    // The frames held decoded ahead, and whether a decoder is open: what playing takes.
    std::size_t framesQueued() const;
    bool decoding() const;

    double duration() const { return duration_; }  // seconds, 0 when the file does not say
    // Where the latest frame decoded so far ends (its time and duration), in clip seconds. A
    // file may state a length that ends before its last frame does.
    double framesEnd() const;
    // The latest frame whose pts <= clipTime; older ones are dropped. Never null. The pointer
    // stays valid until the next FrameAt, Rewind or the clip's end.
    const VideoFrame* FrameAt(double clipTime);
    int frameNumber() const;  // of the frame FrameAt last returned
    // True once the last frame has been shown and clipTime >= duration, or when decoding failed
    // after the first frame and the frames decoded before have been shown.
    bool ended(double clipTime) const;

    // Copies up to `bytes` (rounded down to whole sample frames) of sound; returns how many.
    // The caller fills the rest with silence.
    std::size_t ReadAudio(void* dst, std::size_t bytes);
    double audioClock() const;  // seconds of sound read so far; sound starts with frame 0
    bool hasAudio() const { return hasAudio_; }
    // True when no more sound will come: there is none, or all of it has been read. An audio
    // master clock stops here, so the caller switches to its own clock.
    bool soundEnded() const;
    const AudioFormat& audioFormat() const { return format_; }

    std::string lastError() const;  // empty when nothing went wrong

private:
    FfmpegClip(std::string path, std::unique_ptr<ClipDecoder> decoder,
               std::unique_ptr<VideoFrame> first, const AudioFormat& out, std::string message);
    void Work();
    void RunWorker();         // with the lock held: starts the worker unless it runs
    bool RunningLow() const;  // with the lock held
    // What a shelved clip lets go of, taken with the lock held and freed once it is released.
    struct Dropped {
        std::unique_ptr<ClipDecoder> decoder;
        std::deque<std::unique_ptr<VideoFrame>> frames;
    };
    void DropDecoding(Dropped& into);

    const std::string path_;
    // The worker's while it runs, else the main thread's; none once the clip is decoded to its
    // end and its frames taken, once it is shelved, or when it could not be opened again.
    std::unique_ptr<ClipDecoder> decoder_;
    const AudioFormat format_;
    const std::size_t frameBytes_;
    const double duration_;
    const bool hasAudio_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker waits on it for room or a state change
    std::deque<std::unique_ptr<VideoFrame>> queued_;
    std::size_t maxQueued_ = 0;  // frames decoded ahead, by the picture's size
    std::size_t refillAt_ = 0;   // the worker starts decoding again at this many
    std::unique_ptr<VideoFrame> current_;
    AudioRing sound_;
    std::uint64_t soundRead_ = 0;  // bytes
    std::uint64_t changes_ = 0;    // bumped whenever the worker may have something new to do
    double framesEnd_ = 0;
    bool playing_ = false;
    bool cued_ = false;
    bool stopping_ = false;
    bool working_ = false;  // the worker thread is running (not yet past its last lock)
    bool shelved_ = false;
    bool videoDone_ = false;
    bool soundDone_ = false;
    bool failed_ = false;
    std::string lastError_;
    std::thread worker_;
};

}  // namespace tp::video
