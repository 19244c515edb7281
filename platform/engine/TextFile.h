#pragma once
// Whole files read as text, with every failure told apart from an empty file: a missing or
// unreadable file, a directory, a read error, a file over the size limit of its kind.

#include <cstddef>
#include <cstdio>
#include <string>

namespace tp {

// The most a file of one kind may hold. Every text read whole has one, so an endless input
// (a device, a pipe that never closes) or a huge file is an error, never gigabytes of memory.
struct SizeLimit {
    std::size_t bytes;
    const char* kind;  // for messages: "a settings file"
};

// Text of no particular kind.
inline constexpr SizeLimit kTextFileLimit{std::size_t{64} << 20, "a text file"};

// Reads the whole file. False with a short reason ("is a directory", "cannot read: ...",
// "is larger than 65536 bytes (64 KiB), the limit of a settings file").
bool ReadTextFile(const std::string& path, std::string& text, std::string& reason,
                  SizeLimit limit = kTextFileLimit);

// Reads an open stream to its end (standard input, say); a closed or failing stream is an error.
bool ReadTextStream(std::FILE* in, std::string& text, std::string& reason,
                    SizeLimit limit = kTextFileLimit);

// The reason a text over the limit is refused.
std::string TooLarge(SizeLimit limit);

// The line without the blanks at either end: spaces, tabs, and the carriage return a CRLF
// file leaves on each line.
std::string TrimLine(const std::string& line);

// Drops a UTF-8 byte-order mark at the start of the text, which some editors write.
void SkipByteOrderMark(std::string& text);

}  // namespace tp
