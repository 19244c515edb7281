#pragma once
// Whole files read as text, with every failure told apart from an empty file: a missing or
// unreadable file, a directory, a read error, a file over its size limit.

#include <cstddef>
#include <cstdio>
#include <limits>
#include <string>

namespace tp {

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Reads the whole file. False with a short reason ("is a directory", "cannot read: ...").
bool ReadTextFile(const std::string& path, std::string& text, std::string& reason,
                  std::size_t limit = kNoSizeLimit);

// Reads an open stream to its end (standard input, say); a closed or failing stream is an error.
bool ReadTextStream(std::FILE* in, std::string& text, std::string& reason,
                    std::size_t limit = kNoSizeLimit);

// Drops a UTF-8 byte-order mark at the start of the text, which some editors write.
void SkipByteOrderMark(std::string& text);

}  // namespace tp
