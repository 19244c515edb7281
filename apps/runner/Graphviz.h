#pragma once
// Drawing DOT graphs with Graphviz's `dot` command (Debian package graphviz).

#include <string>

namespace tp::runner {

// Runs `dot -Tsvg -o SVG DOT` directly, without a shell; false with dot's own words, or
// why it could not run, in `error`.
bool DotToSvg(const std::string& dotFile, const std::string& svgFile, std::string& error);

}  // namespace tp::runner
