/*
 * Decodes one clip file into video frames and resampled 16-bit sound, with time zero at the first
 * frame that has a time stamp. Open prepares the streams; after that Step does the work, reading
 * packets into one queue per stream, which PullVideo and PullSound feed to the decoders when
 * output is wanted. Decoded sound passes through the resampler into pendingSound_ and GiveSound
 * hands it out from there. A failure of the video or the file sets failed_ and stops decoding
 * until Rewind succeeds, while a sound failure only makes the rest silent.
 */
#include "platform/video/ffmpeg/ClipDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <thread>

#include "platform/video/ffmpeg/AvError.h"
#include "platform/video/ffmpeg/ClipFile.h"
#include "platform/video/ffmpeg/DecoderThreads.h"
#include "platform/video/ffmpeg/StreamLength.h"
#include "platform/video/ffmpeg/StreamShape.h"

namespace tp::video {
namespace {

int ThreadsForStream(const AVStream& stream) {
    AVRational rate = stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    // The average rate is used where the stream has one, else r_frame_rate. With neither usable
    // the rate passed on is 0, and the test on den avoids a division by zero.
    const double fps = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    return VideoThreadsFor(stream.codecpar->width, stream.codecpar->height, fps,
                           std::thread::hardware_concurrency());
}

// Packets waiting for a decoder whose output is full. Ordinary interleaving stays far below this;
// it bounds memory when one stream runs ahead of the other in the file.
constexpr std::size_t kMaxPendingPackets = 128;
// The furthest the first sound may start from the first frame before it counts as broken.
constexpr double kMaxSoundOffset = 10.0;
// Sound rates a clip may have. Beyond them (a damaged header) the resampler's filter grows
// with the ratio to the output rate, taking minutes and gigabytes to build, or one frame of
// sound becomes hours of it; such sound counts as undecodable and the clip plays silently.
constexpr int kMinSoundRate = 1000;
constexpr int kMaxSoundRate = 768000;

std::string Seconds(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", t);
    return text;
}

// Returns null with the reason in why, or an open decoder. The handle owns the context from its
// allocation, so the later failures free it.
CodecPtr OpenDecoder(const AVStream& stream, int threads, std::string& why) {
    const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
    if (!codec) {
        why = std::string("no decoder for ") + avcodec_get_name(stream.codecpar->codec_id);
        return nullptr;
    }
    CodecPtr context(avcodec_alloc_context3(codec));
    if (!context) {
        why = AvErrorText(AVERROR(ENOMEM));
        return nullptr;
    }
    int result = avcodec_parameters_to_context(context.get(), stream.codecpar);
    if (result >= 0) {
        // Stream parameters carry no time base, so the decoder has to be told in which unit the
        // packets' time stamps count.
        context->pkt_timebase = stream.time_base;
        if (threads > 1) {
            context->thread_count = threads;
            // Frame threading decodes several frames at once, so the decoder takes in more packets
            // before its first frame comes out.
            context->thread_type = FF_THREAD_FRAME;
        }
        result = avcodec_open2(context.get(), codec, nullptr);
    }
    if (result < 0) {
        why = std::string("cannot open the ") + codec->name + " decoder: " + AvErrorText(result);
        return nullptr;
    }
    return context;
}

// The best video stream's codec and size, the best sound stream's codec, rate and channels,
// and the clip's length: all that opening the decoders and playing takes.
bool HeaderTellsEnough(const AVFormatContext& format) {
    AVFormatContext* f = const_cast<AVFormatContext*>(&format);
    const int video = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0 || !ClipLengthOf(format, video)) return false;
    const AVCodecParameters& v = *format.streams[video]->codecpar;
    if (v.codec_id == AV_CODEC_ID_NONE || v.width <= 0 || v.height <= 0) return false;
    const int audio = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0);
    // A clip without a sound stream needs nothing more from its header.
    if (audio < 0) return true;
    const AVCodecParameters& a = *format.streams[audio]->codecpar;
    return a.codec_id != AV_CODEC_ID_NONE && a.sample_rate > 0 && a.ch_layout.nb_channels > 0;
}

}  // namespace

ClipDecoder::ClipDecoder(const std::string& path, const AudioFormat& out)
    : path_(path), out_(out), frameBytes_(static_cast<std::size_t>(out.bytesPerFrame())) {}

std::unique_ptr<ClipDecoder> ClipDecoder::Open(const std::string& path, const AudioFormat& out,
                                               std::string& error) {
    // Checked before the decoder exists, because GiveSound takes a remainder by the bytes per
    // frame, which zero channels would make zero.
    if (out.sampleRate < 8000 || out.sampleRate > 384000 || out.channels < 1 || out.channels > 8) {
        error = path + ": cannot play sound at " + std::to_string(out.sampleRate) + " Hz with " +
                std::to_string(out.channels) + " channels";
        return nullptr;
    }
    std::unique_ptr<ClipDecoder> decoder(new ClipDecoder(path, out));
    // A decoder that opened only in part is destroyed here, and its handles close the file and
    // whatever else was opened.
    if (!decoder->OpenStreams(error)) return nullptr;
    return decoder;
}

bool ClipDecoder::OpenStreams(std::string& error) {
    if (std::string problem = ClipFileProblem(path_); !problem.empty()) {
        error = path_ + ": cannot open: " + problem;
        return false;
    }
    AVFormatContext* raw = nullptr;
    PrefixFfmpegLog();
    int result = avformat_open_input(&raw, path_.c_str(), nullptr, nullptr);
    if (result < 0) {
        error = path_ + ": cannot open: " + AvErrorText(result);
        return false;
    }
    // The handle takes the context only after success, since avformat_open_input frees it itself
    // when it fails.
    format_.reset(raw);
    // Most containers state what decoding needs in their header. Reading the stream info
    // decodes several frames of each stream to guess it, and keeps those decoders open, with
    // their pictures, until the file closes: some 3 MB a clip at 720p.
    if (!HeaderTellsEnough(*raw)) {
        result = avformat_find_stream_info(raw, nullptr);
        if (result < 0) {
            error = path_ + ": cannot read stream info: " + AvErrorText(result);
            return false;
        }
    }

    videoIndex_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex_ < 0) {
        error = path_ + ": has no video stream";
        return false;
    }
    const AVStream& videoStream = *raw->streams[videoIndex_];
    std::string why;
    // Kept in a member because PullVideo opens the decoder again with the same count after Park.
    videoThreads_ = ThreadsForStream(videoStream);
    video_ = OpenDecoder(videoStream, videoThreads_, why);
    if (!video_) {
        error = path_ + ": " + why;
        return false;
    }
    AVRational rate = videoStream.avg_frame_rate;
    // The step stands in for times and durations the file leaves out: 25 frames a second gives
    // 0.04 s.
    if (rate.num > 0 && rate.den > 0) frameStep_ = 1.0 / av_q2d(rate);

    // Sound is optional: without it, or when it cannot be decoded, the clip plays silently.
    audioIndex_ = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
    if (audioIndex_ >= 0) {
        audio_ = OpenDecoder(*raw->streams[audioIndex_], 1, why);
        // Not an error: Open still succeeds, and TakeMessage hands this text out later.
        if (!audio_) message_ = path_ + ": plays silently: " + why;
    }
    // The demuxer then drops the packets of streams nobody decodes, among them a sound stream
    // whose decoder did not open.
    for (unsigned i = 0; i < raw->nb_streams; ++i)
        if (static_cast<int>(i) != videoIndex_ && (!audio_ || static_cast<int>(i) != audioIndex_))
            raw->streams[i]->discard = AVDISCARD_ALL;

    decoded_.reset(av_frame_alloc());
    if (!decoded_) {
        error = path_ + ": " + AvErrorText(AVERROR(ENOMEM));
        return false;
    }
    // A length that cannot be told is kept as 0.
    length_ = ClipLengthOf(*raw, videoIndex_).value_or(0.0);
    ResetState();
    return true;
}

// Puts decoding back at its start: no queued packets, no sound under way, no known time zero. The
// decoders stay open and are not flushed here, which Rewind does first. A message not yet taken
// survives.
void ClipDecoder::ResetState() {
    videoPackets_.clear();
    sentVideo_.clear();
    // Until a second frame comes out, packets sent to the video decoder are kept so that Park can
    // replay them.
    keepSent_ = true;
    skipFrames_ = 0;
    audioPackets_.clear();
    demuxEnded_ = false;
    videoEnded_ = false;
    soundEnded_ = false;
    // Without a sound decoder the track counts as done from the start, which keeps GiveSound from
    // reaching a null audio_. A track dropped by an error gets another try.
    soundDone_ = audio_ == nullptr;
    failed_ = false;
    resampler_.reset();
    pendingSound_.clear();
    pendingPos_ = 0;
    silenceBytes_ = 0;
    skipBytes_ = 0;
    soundLinedUp_ = false;
    zeroKnown_ = false;
    lastPts_ = 0.0;
    nextNumber_ = 0;
}

std::unique_ptr<VideoFrame> ClipDecoder::DecodeFirstFrame(std::string& error) {
    std::unique_ptr<VideoFrame> frame;
    std::vector<std::uint8_t> noSound;
    while (!frame) {
        // With no room for sound nothing is decoded from that track, but sound packets met on the
        // way to the first frame are queued for later.
        bool progressed = Step(true, 0, frame, noSound);
        // This test comes first because a Step that fails still reports progress.
        if (failed_) {
            error = TakeMessage();
            return nullptr;
        }
        if (!frame && (videoEnded_ || !progressed)) {
            error = path_ + ": has no video frames";
            return nullptr;
        }
    }
    return frame;
}

std::unique_ptr<VideoFrame> ClipDecoder::Rewind(std::string& error) {
    int64_t start = format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0;
    // Stream -1 makes the seek count in FFmpeg's global time units, and the range allows any point
    // at or before the start. If the container refuses, the older call below seeks on the video
    // stream, in that stream's own time base.
    int result = avformat_seek_file(format_.get(), -1, INT64_MIN, start, start, 0);
    if (result < 0) {
        const AVStream& stream = *format_->streams[videoIndex_];
        int64_t first = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
        result = av_seek_frame(format_.get(), videoIndex_, first, AVSEEK_FLAG_BACKWARD);
    }
    if (result < 0) {
        // The queues are left as they were, but Step does nothing more until a later Rewind gets
        // through.
        failed_ = true;
        error = path_ + ": cannot seek to the start: " + AvErrorText(result);
        return nullptr;
    }
    // A decoder still holds frames from the old position, and one that has reached its end takes
    // no packets until it is flushed. After Park there is no video decoder, and PullVideo opens a
    // new one.
    if (video_) avcodec_flush_buffers(video_.get());
    if (audio_) avcodec_flush_buffers(audio_.get());
    ResetState();
    return DecodeFirstFrame(error);
}

bool ClipDecoder::Park() {
    // Works only while exactly one frame has been given out: before it there is nothing to return
    // to, and the second one makes PullVideo drop the sent packets. A second Park before a Rewind
    // also returns false.
    if (!keepSent_ || failed_ || nextNumber_ == 0) return false;
    // An open H.264 decoder holds some 0.75 MB before it decodes anything; opening one takes a
    // tenth of a millisecond, so the next frame asked for opens it.
    video_.reset();
    // Sent packets go back in front of the waiting ones in their old order: sent a, b and waiting
    // c become a, b, c. An end marker already sent goes back too.
    while (!sentVideo_.empty()) {
        videoPackets_.push_front(std::move(sentVideo_.back()));
        sentVideo_.pop_back();
    }
    keepSent_ = false;
    // The end may have been reached already, as in a clip of one frame, and the new decoder has to
    // arrive there again.
    videoEnded_ = false;
    // The new decoder starts from the first packet, so the frames already given out come out again
    // and PullVideo throws that many away.
    skipFrames_ = nextNumber_;
    return true;
}

// One round of work: at most one video frame, as much sound as fits in soundRoom, and at most one
// packet read. A caller can repeat it until it returns false, which means that nothing could move
// on or that decoding has failed.
bool ClipDecoder::Step(bool wantVideo, std::size_t soundRoom, std::unique_ptr<VideoFrame>& frame,
                       std::vector<std::uint8_t>& sound) {
    if (failed_) return false;
    bool progressed = false;
    bool videoNeedsPacket = false;
    if (wantVideo && !videoEnded_) {
        switch (PullVideo(frame)) {
            case Pull::Got:
                progressed = true;
                break;
            case Pull::NeedPacket:
                videoNeedsPacket = true;
                break;
            case Pull::End:
                videoEnded_ = true;
                progressed = true;
                break;
            case Pull::Error:
                // The call that fails skips sound and returns true; later calls return false at
                // once.
                return true;
        }
    }
    bool soundNeedsPacket = false;
    if (!soundDone_) progressed |= GiveSound(soundRoom, sound, soundNeedsPacket);

    // Video never waits for sound; sound stops reading ahead once too much video piles up.
    bool read = videoNeedsPacket || (soundNeedsPacket && videoPackets_.size() < kMaxPendingPackets);
    if (read && !demuxEnded_) {
        ReadPacket();
        progressed = true;
    }
    return progressed;
}

std::string ClipDecoder::TakeMessage() {
    std::string message;
    // The swap empties message_, so each text is handed out once.
    message.swap(message_);
    return message;
}

bool ClipDecoder::ReadPacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) {
        Fail("cannot read", AVERROR(ENOMEM));
        return false;
    }
    int result = av_read_frame(format_.get(), packet.get());
    if (result < 0) {
        // A read error with the input at its end counts as the end, so a file that was cut short
        // plays what it has. Other errors fail the whole clip.
        if (result != AVERROR_EOF && !(format_->pb && avio_feof(format_->pb))) {
            Fail("cannot read", result);
            return false;
        }
        demuxEnded_ = true;
        // A null packet marks the end. Sent to a decoder after the real packets, it makes it give
        // out the frames it still holds.
        videoPackets_.push_back(nullptr);
        if (!soundDone_) audioPackets_.push_back(nullptr);
        return true;
    }
    if (packet->stream_index == videoIndex_) {
        videoPackets_.push_back(std::move(packet));
    } else if (packet->stream_index == audioIndex_ && !soundDone_) {
        // Sound nobody takes gives way first: the oldest packet goes.
        if (audioPackets_.size() >= kMaxPendingPackets) audioPackets_.pop_front();
        audioPackets_.push_back(std::move(packet));
    }
    return true;
}

ClipDecoder::Pull ClipDecoder::PullVideo(std::unique_ptr<VideoFrame>& frame) {
    // Park closed the decoder, so the first frame wanted after it opens a new one.
    if (!video_) {
        std::string why;
        video_ = OpenDecoder(*format_->streams[videoIndex_], videoThreads_, why);
        if (!video_) {
            failed_ = true;
            message_ = path_ + ": " + why;
            return Pull::Error;
        }
    }
    for (;;) {
        // Output is asked for before input is sent: one packet can yield several frames or none,
        // and a packet goes in only when the decoder says it needs one.
        int result = avcodec_receive_frame(video_.get(), decoded_.get());
        if (result == 0) {
            if (skipFrames_ > 0) {
                --skipFrames_;
                av_frame_unref(decoded_.get());
                continue;
            }
            // Past the first frames nothing parks: the packets go once sent.
            if (nextNumber_ > 0) {
                keepSent_ = false;
                sentVideo_.clear();
            }
            frame = KeepFrame(*decoded_);
            av_frame_unref(decoded_.get());
            return frame ? Pull::Got : Pull::Error;
        }
        if (result == AVERROR_EOF) return Pull::End;
        if (result != AVERROR(EAGAIN)) {
            Fail("cannot decode video", result);
            return Pull::Error;
        }
        if (videoPackets_.empty()) return Pull::NeedPacket;
        // The decoder has just asked for input, so it has room and the packet can leave the queue
        // whatever the result. It takes its own reference to the data, which lets sentVideo_ keep
        // the packet.
        result = avcodec_send_packet(video_.get(), videoPackets_.front().get());
        if (keepSent_) sentVideo_.push_back(std::move(videoPackets_.front()));
        videoPackets_.pop_front();
        // Unlike a damaged sound packet, a video packet the decoder refuses ends the clip.
        if (result < 0 && result != AVERROR_EOF) {
            Fail("cannot decode video", result);
            return Pull::Error;
        }
    }
}

std::unique_ptr<VideoFrame> ClipDecoder::KeepFrame(AVFrame& decoded) {
    FramePtr kept(av_frame_alloc());
    auto frame = std::make_unique<VideoFrame>();
    int result = kept ? converter_.Convert(decoded, *kept, frame->format) : AVERROR(ENOMEM);
    if (result < 0) {
        Fail("cannot keep a video frame", result);
        return nullptr;
    }
    frame->format.shape = ShapeOfStream(*format_, *format_->streams[videoIndex_], &decoded);
    frame->width = kept->width;
    frame->height = kept->height;
    // Has to run once per frame and before the number goes up, because it reads nextNumber_ and
    // moves lastPts_.
    frame->pts = PresentationTime(decoded);
    const double packet = static_cast<double>(decoded.pkt_duration) *
                          av_q2d(format_->streams[videoIndex_]->time_base);
    // The packet's duration is in time base units: 512 units of 1/12800 s make 0.04 s. Where it is
    // missing or not finite, the step from the average frame rate is used.
    frame->duration = decoded.pkt_duration > 0 && std::isfinite(packet) ? packet : frameStep_;
    frame->number = nextNumber_++;
    for (int i = 0; i < 3; ++i) {
        // The planes point into the buffers of kept, which storage takes over below. Moving the
        // handle does not move the buffers, so the pointers hold as long as the frame does.
        frame->planes[i] = kept->data[i];
        frame->pitches[i] = kept->linesize[i];
    }
    frame->storage = std::move(kept);
    return frame;
}

double ClipDecoder::PresentationTime(const AVFrame& decoded) {
    int64_t stamp = decoded.best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) stamp = decoded.pts;
    double pts;
    if (stamp == AV_NOPTS_VALUE) {
        // A frame without a time stamp follows the one before it by one frame step, or starts at 0
        // if it is the first.
        pts = nextNumber_ == 0 ? 0.0 : lastPts_ + frameStep_;
    } else {
        double at = static_cast<double>(stamp) * av_q2d(format_->streams[videoIndex_]->time_base);
        // The first stamped frame sets time zero for video and sound alike. With a time base of
        // 1/90000, a first stamp of 90000 gives 0 and a next one of 93600 gives 0.04 s.
        if (!zeroKnown_) {
            zero_ = at;
            zeroKnown_ = true;
        }
        pts = at - zero_;
    }
    lastPts_ = pts;
    return pts;
}

bool ClipDecoder::GiveSound(std::size_t room, std::vector<std::uint8_t>& sound, bool& needPacket) {
    // Only whole sample frames are handed out, so the channels stay in step: in stereo, 4 bytes a
    // frame, a room of 4099 becomes 4096.
    room -= room % frameBytes_;
    bool progressed = false;
    while (room > 0 && !soundDone_) {
        // The order matters: leading silence goes out first, then sound already resampled, and
        // only when both are used up is more decoded.
        if (silenceBytes_ > 0) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(silenceBytes_, room));
            sound.insert(sound.end(), n, 0);
            silenceBytes_ -= n;
            room -= n;
            progressed = true;
            continue;
        }
        if (pendingPos_ < pendingSound_.size()) {
            std::size_t n = std::min(room, pendingSound_.size() - pendingPos_);
            sound.insert(sound.end(),
                         pendingSound_.begin() + static_cast<std::ptrdiff_t>(pendingPos_),
                         pendingSound_.begin() + static_cast<std::ptrdiff_t>(pendingPos_ + n));
            pendingPos_ += n;
            room -= n;
            progressed = true;
            continue;
        }
        // soundEnded_ means that the decoder has no more, soundDone_ that the last bytes have been
        // handed out as well.
        if (soundEnded_) {
            soundDone_ = true;
            progressed = true;
            break;
        }
        Pull pull = PullSound();
        if (pull == Pull::NeedPacket) {
            needPacket = true;
            break;
        }
        progressed = true;
        if (pull == Pull::End) {
            // What the resampler still holds comes out last.
            int result = resampler_ ? Resample(nullptr) : 0;
            if (result < 0) DropSound("cannot resample sound", result);
            soundEnded_ = true;
        }
    }
    return progressed;
}

ClipDecoder::Pull ClipDecoder::PullSound() {
    for (;;) {
        int result = avcodec_receive_frame(audio_.get(), decoded_.get());
        if (result == 0) {
            // Has to come before Resample, which already cuts skipBytes_ from this first piece of
            // sound.
            if (!soundLinedUp_) LineUpSound(*decoded_);
            result = Resample(decoded_.get());
            av_frame_unref(decoded_.get());
            if (result < 0) {
                DropSound("cannot resample sound", result);
                return Pull::Error;
            }
            return Pull::Got;
        }
        if (result == AVERROR_EOF) return Pull::End;
        if (result != AVERROR(EAGAIN)) {
            DropSound("cannot decode sound", result);
            return Pull::Error;
        }
        if (audioPackets_.empty()) return Pull::NeedPacket;
        result = avcodec_send_packet(audio_.get(), audioPackets_.front().get());
        audioPackets_.pop_front();
        // A damaged sound packet costs a moment of sound, not the rest of the track.
        if (result < 0 && result != AVERROR_EOF)
            message_ = path_ + ": skipped damaged sound near " + Seconds(lastPts_) + ": " +
                       AvErrorText(result);
    }
}

void ClipDecoder::LineUpSound(const AVFrame& decoded) {
    // Set before any return, so the first sound frame alone decides the offset, even when it has
    // no time stamp. Sound then starts together with the picture.
    soundLinedUp_ = true;
    int64_t stamp = decoded.best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE) stamp = decoded.pts;
    if (stamp == AV_NOPTS_VALUE || !zeroKnown_) return;
    double offset =
        static_cast<double>(stamp) * av_q2d(format_->streams[audioIndex_]->time_base) - zero_;
    // A value that is not a number would pass through the clamp and has no meaningful rounding.
    if (!std::isfinite(offset)) return;
    offset = std::clamp(offset, -kMaxSoundOffset, kMaxSoundOffset);
    // At 48000 Hz in stereo, sound that starts 0.5 s after the picture gives 24000 frames, so
    // 96000 bytes of silence; sound that starts 0.5 s before it has as many bytes skipped.
    auto frames = static_cast<int64_t>(std::llround(offset * out_.sampleRate));
    if (frames > 0) silenceBytes_ = static_cast<std::uint64_t>(frames) * frameBytes_;
    if (frames < 0) skipBytes_ = static_cast<std::uint64_t>(-frames) * frameBytes_;
}

int ClipDecoder::Resample(const AVFrame* decoded) {
    if (decoded) {
        int channels = decoded->ch_layout.nb_channels;
        // The format may change in the middle of a track, and a resampler is built for one input
        // format only.
        if (!resampler_ || decoded->format != resamplerFormat_ ||
            decoded->sample_rate != resamplerRate_ || channels != resamplerChannels_) {
            int result = ConfigureResampler(*decoded);
            if (result < 0) return result;
        }
    }
    int samples = decoded ? decoded->nb_samples : 0;
    // This is an upper limit that includes samples held back from earlier calls. The buffer is
    // sized for it and then cut to what was really written.
    int capacity = swr_get_out_samples(resampler_.get(), samples);
    if (capacity < 0) return capacity;
    pendingSound_.resize(static_cast<std::size_t>(capacity) * frameBytes_);
    pendingPos_ = 0;
    std::uint8_t* out = pendingSound_.data();
    // A null input makes the resampler give out what it still holds.
    int got = swr_convert(
        resampler_.get(), &out, capacity,
        decoded ? const_cast<const std::uint8_t**>(decoded->extended_data) : nullptr, samples);
    if (got < 0) {
        pendingSound_.clear();
        return got;
    }
    pendingSound_.resize(static_cast<std::size_t>(got) * frameBytes_);
    if (skipBytes_ > 0) {
        // The skip may run over several pieces: of 6000 bytes, a first piece of 4096 goes entirely
        // and 1904 come off the second.
        std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(skipBytes_, pendingSound_.size()));
        pendingPos_ = n;
        skipBytes_ -= n;
    }
    return 0;
}

int ClipDecoder::ConfigureResampler(const AVFrame& decoded) {
    if (decoded.sample_rate < kMinSoundRate || decoded.sample_rate > kMaxSoundRate)
        return AVERROR_INVALIDDATA;
    AVChannelLayout in{};
    AVChannelLayout out{};
    int result = 0;
    // Such a frame states how many channels it has but not which they are, so the usual layout for
    // that number is assumed.
    if (decoded.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, decoded.ch_layout.nb_channels);
    else
        result = av_channel_layout_copy(&in, &decoded.ch_layout);
    av_channel_layout_default(&out, out_.channels);
    SwrContext* raw = nullptr;
    if (result >= 0)
        result = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_S16, out_.sampleRate, &in,
                                     static_cast<AVSampleFormat>(decoded.format),
                                     decoded.sample_rate, 0, nullptr);
    // A copied layout may own memory, so both are released on success and failure alike.
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    // Ownership is taken before the result is checked, so a resampler that fails to start is freed
    // on return.
    SwrPtr resampler(raw);
    if (result >= 0) result = swr_init(resampler.get());
    if (result < 0) return result;
    // The members change together and only after a successful start, so the recorded format always
    // describes the resampler in use.
    resampler_ = std::move(resampler);
    resamplerFormat_ = decoded.format;
    resamplerRate_ = decoded.sample_rate;
    resamplerChannels_ = decoded.ch_layout.nb_channels;
    return 0;
}

// Stops all decoding until a Rewind. The time in the text is that of the last video frame, and a
// message not yet taken is replaced.
void ClipDecoder::Fail(const std::string& what, int code) {
    failed_ = true;
    message_ = path_ + ": " + what + " near " + Seconds(lastPts_) + ": " + AvErrorText(code);
}

// Ends the sound track alone. With soundDone_ set, Step stops asking for sound and ReadPacket
// throws its packets away, while the video goes on. audio_ stays open, so a Rewind tries the track
// again.
void ClipDecoder::DropSound(const std::string& what, int code) {
    message_ = path_ + ": " + what + " near " + Seconds(lastPts_) +
               ", the rest plays silently: " + AvErrorText(code);
    audioPackets_.clear();
    pendingSound_.clear();
    pendingPos_ = 0;
    silenceBytes_ = 0;
    soundEnded_ = true;
    soundDone_ = true;
}

}  // namespace tp::video
