#pragma once
// `tapeplay map`: the map of every episode in the build order, as DOT and SVG. A story
// written as data is mapped from its data; any other scene with clips and answer widgets is
// explored by playing it, with the typed answers listed in a small file beside the content.

#include <ostream>
#include <string>

#include "apps/runner/GameSetup.h"

namespace tp::runner {

struct MapOptions {
    std::string outDir = "maps";
    std::string answersFile;  // empty: map-answers.json in the content folder, if there is one
    bool svg = true;          // also draw each map with Graphviz
    double dotSeconds = 120;  // a dot that runs longer is stopped
};

// Writes OUT/NAME.dot (and NAME.svg) for each episode, NAME being the scene's name made safe
// as a file name and distinct from the others' (see MapFiles.h). Each file is replaced whole
// or left as it was. Returns the number of problems, each printed to `err` with its file and
// place; a map is listed on `out` only once written.
int WriteMaps(const GameOptions& options, const MapOptions& map, std::ostream& out,
              std::ostream& err);

}  // namespace tp::runner
