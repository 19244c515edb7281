/*
 * Copies bytes in and out of a buffer that wraps round, with the oldest byte at head_ and the
 * newest size_ - 1 places after it.
 */
#include "platform/video/ffmpeg/AudioRing.h"

#include <algorithm>
#include <cstring>

namespace tp::video {

AudioRing::AudioRing(std::size_t capacity) : buffer_(capacity) {}

std::size_t AudioRing::Write(const std::uint8_t* src, std::size_t bytes) {
    bytes = std::min(bytes, room());
    // This also keeps a ring of zero capacity from the modulo by zero below.
    if (bytes == 0) return 0;
    std::size_t tail = (head_ + size_) % buffer_.size();
    // With capacity 10, head_ 6 and size_ 2, five bytes go in as two at index 8 and three at index
    // 0.
    std::size_t first = std::min(bytes, buffer_.size() - tail);
    if (first > 0) std::memcpy(buffer_.data() + tail, src, first);
    if (bytes > first) std::memcpy(buffer_.data(), src + first, bytes - first);
    size_ += bytes;
    return bytes;
}

std::size_t AudioRing::Read(std::uint8_t* dst, std::size_t bytes) {
    bytes = std::min(bytes, size_);
    if (bytes == 0) return 0;
    std::size_t first = std::min(bytes, buffer_.size() - head_);
    if (first > 0) std::memcpy(dst, buffer_.data() + head_, first);
    if (bytes > first) std::memcpy(dst + first, buffer_.data(), bytes - first);
    size_ -= bytes;
    head_ = size_ == 0 ? 0 : (head_ + bytes) % buffer_.size();
    return bytes;
}

void AudioRing::Clear() {
    head_ = 0;
    size_ = 0;
}

}  // namespace tp::video
