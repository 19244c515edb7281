/*
 * Characters written to the stream gather in a buffer until a newline, which passes the line on
 * and starts the next.
 */
#pragma once
// An output stream that hands each finished line to a callback, without its newline.

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace tp::webapp {

class LineBuffer : public std::streambuf {
public:
    explicit LineBuffer(std::function<void(std::string_view)> line) : line_(std::move(line)) {}

protected:
    // No put area is ever set, so every character arrives here.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (traits_type::to_char_type(c) == '\n') {
            // The view points into pending_, so the callback must copy what it keeps.
            line_(pending_);
            pending_.clear();
        } else {
            pending_.push_back(traits_type::to_char_type(c));
        }
        return c;
    }

private:
    std::function<void(std::string_view)> line_;
    std::string pending_;
};

class LineStream : public std::ostream {
public:
    explicit LineStream(std::function<void(std::string_view)> line)
        : std::ostream(nullptr), buffer_(std::move(line)) {
        // The base is built before buffer_ exists, so it starts with none; setting it here also
        // clears the error state that left.
        rdbuf(&buffer_);
    }

private:
    LineBuffer buffer_;
};

}  // namespace tp::webapp
