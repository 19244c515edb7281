#pragma once
// A fixed-size byte ring holding decoded sound between the decoder and the audio device.
// Not thread-safe; its owner locks around it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tp::video {

class AudioRing {
public:
    explicit AudioRing(std::size_t capacity);

    std::size_t size() const { return size_; }
    std::size_t room() const { return buffer_.size() - size_; }
    std::size_t capacity() const { return buffer_.size(); }

    // Both return how many bytes moved: Write stores at most room(), Read takes at most size().
    std::size_t Write(const std::uint8_t* src, std::size_t bytes);
    std::size_t Read(std::uint8_t* dst, std::size_t bytes);
    void Clear();

private:
    std::vector<std::uint8_t> buffer_;
    std::size_t head_ = 0;  // where the oldest byte is
    std::size_t size_ = 0;
};

}  // namespace tp::video
