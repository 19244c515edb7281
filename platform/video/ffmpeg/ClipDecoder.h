#pragma once
// Demuxes and decodes one clip: video frames in presentation order, and its sound resampled to
// the output format and lined up so sound byte 0 plays with frame 0. Not thread-safe; its owner
// drives it from one thread at a time.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/video/ffmpeg/AudioFormat.h"
#include "platform/video/ffmpeg/AvHandles.h"
#include "platform/video/ffmpeg/PictureConvert.h"
#include "platform/video/ffmpeg/VideoFrame.h"

namespace tp::video {

class ClipDecoder {
public:
    // Opens the file and its decoders; null with a one-line error naming the file when it cannot.
    // A sound track that cannot be decoded leaves the clip silent and a note in TakeMessage.
    static std::unique_ptr<ClipDecoder> Open(const std::string& path, const AudioFormat& out,
                                             std::string& error);

    // Decodes up to the first video frame; the sound read on the way waits for Step.
    std::unique_ptr<VideoFrame> DecodeFirstFrame(std::string& error);
    // Seeks back to the start and decodes the first frame again.
    std::unique_ptr<VideoFrame> Rewind(std::string& error);
    // For a clip that waits to start with only its first frame: the video decoder goes, with
    // the pictures it decoded to reach that frame and its pool, and the packets it was sent wait
    // to be sent again. The next frame asked for opens a fresh decoder and decodes from the first
    // packet, and the frames already given out are decoded but not given again. False (nothing
    // changed) past the first frame.
    bool Park();

    // One slice of work: at most one video frame into `frame` when wantVideo, and up to
    // soundRoom bytes (whole sample frames) appended to `sound`. False when nothing could be
    // done until the caller makes room.
    bool Step(bool wantVideo, std::size_t soundRoom, std::unique_ptr<VideoFrame>& frame,
              std::vector<std::uint8_t>& sound);

    bool videoDone() const { return videoEnded_ || failed_; }
    bool soundDone() const { return soundDone_ || failed_; }
    bool finished() const { return videoDone() && soundDone(); }
    bool failed() const { return failed_; }
    bool hasAudio() const { return audio_ != nullptr; }
    int videoThreads() const { return videoThreads_; }  // 1, or frame threads for large clips
    double length() const { return length_; }  // seconds, 0 when the container does not say
    // The latest problem, once.
    std::string TakeMessage();

private:
    enum class Pull { Got, NeedPacket, End, Error };

    ClipDecoder(const std::string& path, const AudioFormat& out);
    bool OpenStreams(std::string& error);
    void ResetState();

    bool ReadPacket();
    Pull PullVideo(std::unique_ptr<VideoFrame>& frame);
    std::unique_ptr<VideoFrame> KeepFrame(AVFrame& decoded);
    double PresentationTime(const AVFrame& decoded);

    bool GiveSound(std::size_t room, std::vector<std::uint8_t>& sound, bool& needPacket);
    Pull PullSound();
    int Resample(const AVFrame* decoded);
    int ConfigureResampler(const AVFrame& decoded);
    void LineUpSound(const AVFrame& decoded);

    void Fail(const std::string& what, int code);
    void DropSound(const std::string& what, int code);

    std::string path_;
    AudioFormat out_;
    std::size_t frameBytes_;

    FormatPtr format_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    CodecPtr video_;
    CodecPtr audio_;
    int videoThreads_ = 1;
    PictureConverter converter_;
    SwrPtr resampler_;
    int resamplerFormat_ = -1;  // what resampler_ takes in
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
    FramePtr decoded_;

    // Packets read but not yet sent to their decoder; a null entry marks the end of the file.
    std::deque<PacketPtr> videoPackets_;
    // The video packets sent since the start, kept until the first frame is parked or passed.
    std::deque<PacketPtr> sentVideo_;
    bool keepSent_ = true;
    int skipFrames_ = 0;  // decoded again after parking, already given out
    std::deque<PacketPtr> audioPackets_;
    bool demuxEnded_ = false;
    bool videoEnded_ = false;
    bool soundEnded_ = false;  // the sound decoder and resampler are drained
    bool soundDone_ = false;   // and every byte has been given out
    bool failed_ = false;

    std::vector<std::uint8_t> pendingSound_;  // resampled, not yet given out
    std::size_t pendingPos_ = 0;
    std::uint64_t silenceBytes_ = 0;  // owed before the first sound, when it starts late
    std::uint64_t skipBytes_ = 0;     // to drop from the first sound, when it starts early
    bool soundLinedUp_ = false;

    double zero_ = 0.0;  // the first frame's timestamp, which clip time counts from
    bool zeroKnown_ = false;
    double lastPts_ = 0.0;
    double frameStep_ = 1.0 / 30.0;
    int nextNumber_ = 0;
    double length_ = 0.0;
    std::string message_;
};

}  // namespace tp::video
