#include "platform/video/ffmpeg/FfmpegClip.h"

#include <algorithm>
#include <vector>

#include "platform/video/ffmpeg/ClipDecoder.h"
#include "platform/video/ffmpeg/ClipFile.h"

namespace tp::video {
namespace {

// Finished frames decoded ahead: a fifth of a second at 30 fps, some 8 MB (six frames at 720p,
// three at 1080p), never under three.
constexpr std::size_t kMaxQueuedFrames = 6;
constexpr std::size_t kMinQueuedFrames = 3;
constexpr std::size_t kQueuedBytes = 9u << 20;
// A cued clip decodes the frame after its first: a start then has a whole frame's interval
// before it needs the next, rather than decoding the first frames again inside it.
constexpr std::size_t kCuedFrames = 1;

std::size_t QueuedFramesFor(const VideoFrame& frame) {
    // What a picture of this size holds: its planes, at their stored pitches.
    std::size_t bytes = 0;
    for (int i = 0; i < 3; ++i) {
        const int rows = i == 0 ? frame.height : (frame.height + 1) / 2;
        if (frame.pitches[i] > 0 && rows > 0)
            bytes += static_cast<std::size_t>(frame.pitches[i]) * static_cast<std::size_t>(rows);
    }
    if (bytes == 0) return kMaxQueuedFrames;
    return std::clamp(kQueuedBytes / bytes, kMinQueuedFrames, kMaxQueuedFrames);
}
// Sound decoded ahead, in seconds: a few audio device buffers, and enough to ride out a slow frame.
constexpr int kSoundAheadMs = 500;
// Timestamps go through doubles; a frame due exactly at clipTime must still count as due.
constexpr double kPtsSlack = 1e-6;

}  // namespace

std::unique_ptr<FfmpegClip> FfmpegClip::Open(const std::string& path, const AudioFormat& out,
                                             std::string& error) {
    std::unique_ptr<ClipDecoder> decoder = ClipDecoder::Open(path, out, error);
    if (!decoder) return nullptr;
    std::unique_ptr<VideoFrame> first = decoder->DecodeFirstFrame(error);
    if (!first) return nullptr;
    // Until it starts, the clip holds its first frame and little else.
    decoder->Park();
    std::string message = decoder->TakeMessage();
    return std::unique_ptr<FfmpegClip>(
        new FfmpegClip(path, std::move(decoder), std::move(first), out, std::move(message)));
}

FfmpegClip::FfmpegClip(std::string path, std::unique_ptr<ClipDecoder> decoder,
                       std::unique_ptr<VideoFrame> first, const AudioFormat& out,
                       std::string message)
    : path_(std::move(path)),
      decoder_(std::move(decoder)),
      format_(out),
      frameBytes_(static_cast<std::size_t>(out.bytesPerFrame())),
      duration_(decoder_->length()),
      hasAudio_(decoder_->hasAudio()),
      current_(std::move(first)),
      sound_(static_cast<std::size_t>(out.sampleRate) * kSoundAheadMs / 1000 * frameBytes_),
      soundDone_(decoder_->soundDone()),
      lastError_(std::move(message)) {
    maxQueued_ = QueuedFramesFor(*current_);
    refillAt_ = maxQueued_ / 3;
    framesEnd_ = current_->pts + current_->duration;
}

FfmpegClip::~FfmpegClip() {
    Stop();
}

void FfmpegClip::Start() {
    std::lock_guard lock(mutex_);
    if (shelved_) return;
    playing_ = true;
    cued_ = false;  // started: a pause later holds the worker as before
    ++changes_;
    RunWorker();
}

void FfmpegClip::Cue() {
    std::lock_guard lock(mutex_);
    if (shelved_ || playing_ || cued_) return;
    cued_ = true;
    ++changes_;
    RunWorker();
}

void FfmpegClip::RunWorker() {
    // A worker that finished the clip has exited but stays joinable until Stop or Rewind; a clip
    // whose file could not be opened again has nothing to decode.
    if (!worker_.joinable() && decoder_ != nullptr) {
        working_ = true;
        worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_all();
}

void FfmpegClip::Pause() {
    std::lock_guard lock(mutex_);
    playing_ = false;
}

void FfmpegClip::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        playing_ = false;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
}

void FfmpegClip::Shelve() {
    Dropped dropped;
    {
        std::lock_guard lock(mutex_);
        shelved_ = true;
        playing_ = false;
        ++changes_;
        // A worker still running lets go of the decoder itself, once its frame is done.
        if (!working_) DropDecoding(dropped);
    }
    wake_.notify_all();
}

std::size_t FfmpegClip::framesQueued() const {
    std::lock_guard lock(mutex_);
    return queued_.size();
}

bool FfmpegClip::decoding() const {
    std::lock_guard lock(mutex_);
    return decoder_ != nullptr;
}

void FfmpegClip::DropDecoding(Dropped& into) {
    if (decoder_) into.decoder = std::move(decoder_);
    into.frames = std::move(queued_);
    queued_.clear();
    sound_.Clear();
}

bool FfmpegClip::Rewind() {
    Stop();
    // A fresh decoder gives back what playing took: the decoder's pool of pictures grows to the
    // frames decoded ahead and never shrinks, so a seek would keep it. The old one goes first,
    // so the two are never held at once; a file gone meanwhile is sought in the old one instead.
    std::unique_ptr<ClipDecoder> old;
    {
        std::lock_guard lock(mutex_);
        queued_.clear();
        shelved_ = false;
        cued_ = false;
        if (ClipFileProblem(path_).empty()) old = std::move(decoder_);
    }
    old.reset();
    std::string error;
    std::unique_ptr<VideoFrame> first;
    if (decoder_ == nullptr) {
        std::unique_ptr<ClipDecoder> fresh = ClipDecoder::Open(path_, format_, error);
        if (fresh && (fresh->hasAudio() != hasAudio_ || fresh->length() != duration_))
            error = path_ + ": changed while it was open";
        else if (fresh)
            first = fresh->DecodeFirstFrame(error);
        if (first) old = std::move(fresh);
    } else {
        first = decoder_->Rewind(error);
    }
    if (first) (old ? old : decoder_)->Park();
    std::lock_guard lock(mutex_);
    sound_.Clear();
    soundRead_ = 0;
    ++changes_;
    if (!first) {
        failed_ = true;
        lastError_ = error;
        return false;
    }
    current_ = std::move(first);
    if (old) decoder_ = std::move(old);
    framesEnd_ = current_->pts + current_->duration;
    videoDone_ = false;
    soundDone_ = decoder_->soundDone();
    failed_ = false;
    std::string message = decoder_->TakeMessage();
    if (!message.empty()) lastError_ = std::move(message);
    return true;
}

const VideoFrame* FfmpegClip::FrameAt(double clipTime) {
    std::lock_guard lock(mutex_);
    bool took = false;
    while (!queued_.empty() && queued_.front()->pts <= clipTime + kPtsSlack) {
        current_ = std::move(queued_.front());
        queued_.pop_front();
        took = true;
    }
    // The worker sleeps until the queue runs low, or empties at the clip's end.
    if (took) {
        ++changes_;
        if (RunningLow() || queued_.empty()) wake_.notify_all();
    }
    return current_.get();
}

double FfmpegClip::framesEnd() const {
    std::lock_guard lock(mutex_);
    return framesEnd_;
}

int FfmpegClip::frameNumber() const {
    std::lock_guard lock(mutex_);
    return current_->number;
}

bool FfmpegClip::ended(double clipTime) const {
    std::lock_guard lock(mutex_);
    return queued_.empty() && (failed_ || (videoDone_ && clipTime >= duration_));
}

std::size_t FfmpegClip::ReadAudio(void* dst, std::size_t bytes) {
    if (!dst) return 0;
    std::lock_guard lock(mutex_);
    if (!playing_) return 0;
    std::size_t n = sound_.Read(static_cast<std::uint8_t*>(dst), bytes - bytes % frameBytes_);
    if (n > 0) {
        soundRead_ += n;
        ++changes_;
        if (RunningLow()) wake_.notify_all();
    }
    return n;
}

double FfmpegClip::audioClock() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(soundRead_) /
           (static_cast<double>(format_.sampleRate) * static_cast<double>(frameBytes_));
}

bool FfmpegClip::soundEnded() const {
    std::lock_guard lock(mutex_);
    return soundDone_ && sound_.size() == 0;
}

std::string FfmpegClip::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool FfmpegClip::RunningLow() const {
    return (!videoDone_ && queued_.size() <= refillAt_) ||
           (!soundDone_ && sound_.size() <= sound_.capacity() / 2);
}

void FfmpegClip::Work() {
    std::unique_ptr<VideoFrame> frame;
    std::vector<std::uint8_t> sound;
    Dropped dropped;  // freed after the lock, as the thread ends
    // The worker fills the queue and the sound in one go and then sleeps until either runs
    // low: a decoder woken for every frame starts each one on cold caches, which costs a third
    // more than decoding a few in a row.
    bool filling = true;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || shelved_ || playing_ || cued_; });
        if (stopping_ || shelved_) break;
        if (!playing_ && queued_.size() >= kCuedFrames) {
            // Cued and ready: the rest waits for the start.
            const std::uint64_t seen = changes_;
            wake_.wait(lock, [&] { return stopping_ || shelved_ || changes_ != seen; });
            continue;
        }
        if (!filling && !RunningLow()) {
            const std::uint64_t seen = changes_;
            wake_.wait(lock,
                       [&] { return stopping_ || shelved_ || (playing_ && changes_ != seen); });
            continue;
        }
        filling = true;
        const bool wantVideo = queued_.size() < maxQueued_;
        const std::size_t room = sound_.room();
        const std::uint64_t seen = changes_;
        lock.unlock();

        // Decoding runs unlocked; only this thread writes the queue and ring, so the room
        // measured above is still there afterwards.
        sound.clear();
        bool progressed = decoder_->Step(wantVideo, room, frame, sound);
        std::string message = decoder_->TakeMessage();

        lock.lock();
        if (frame) {
            framesEnd_ = std::max(framesEnd_, frame->pts + frame->duration);
            queued_.push_back(std::move(frame));
        }
        sound_.Write(sound.data(), sound.size());
        videoDone_ = decoder_->videoDone();
        soundDone_ = decoder_->soundDone();
        failed_ = decoder_->failed();
        if (!message.empty()) lastError_ = std::move(message);
        if (decoder_->finished()) {
            // Everything is decoded. The decoder goes once its frames have been taken: its pool
            // frees the pictures given back before it closes, while those given back after stay
            // until the last one is, which is the frame on screen until the rewind.
            wake_.wait(lock, [this] { return stopping_ || shelved_ || queued_.empty(); });
            if (queued_.empty() && !shelved_) dropped.decoder = std::move(decoder_);
            break;
        }
        if (!progressed) {
            // Both are full.
            filling = false;
            wake_.wait(lock,
                       [&] { return stopping_ || shelved_ || (playing_ && changes_ != seen); });
        }
        if (stopping_ || shelved_) break;
    }
    if (shelved_) DropDecoding(dropped);
    working_ = false;
}

}  // namespace tp::video
