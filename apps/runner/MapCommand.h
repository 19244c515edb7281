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
};

// Writes OUT/NAME.dot (and NAME.svg) for each episode, NAME being the scene's name. Returns
// the number of problems, each printed to `err` with its file and place.
int WriteMaps(const GameOptions& options, const MapOptions& map, std::ostream& out,
              std::ostream& err);

}  // namespace tp::runner
