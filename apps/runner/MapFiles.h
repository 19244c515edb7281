#pragma once
// The files `tapeplay map` writes: a scene's name made into a file name that stays inside the
// output folder and differs from every other map's, and each file written whole or not at all.

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <string>

namespace tp::runner {

// NAME for the scene's NAME.dot and NAME.svg: path separators, control characters and leading
// dots become '_', an empty name is "scene-INDEX", a long one is cut to 200 bytes, and a name
// another map of this run has taken (in any letter case, for folders that ignore it) gets
// "-INDEX" added. `taken` holds the lower-cased names given so far.
std::string MapFileName(const std::string& sceneName, size_t index, std::set<std::string>& taken);

// The mode of a new file made the ordinary way: 0666 less the umask.
mode_t OrdinaryMode();

// Writes the text to a new file beside `file`, then renames it over `file`: a failed write
// leaves what was there before. False with the reason in `error`.
bool WriteFileWhole(const std::filesystem::path& file, const std::string& text, std::string& error);

}  // namespace tp::runner
