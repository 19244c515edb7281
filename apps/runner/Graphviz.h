#pragma once
// Drawing DOT graphs with Graphviz's `dot` command (Debian package graphviz).

#include <string>

namespace tp::runner {

// Runs `dot -Tsvg` directly, without a shell, on the DOT file as its standard input, its
// standard output a new file beside the SVG that replaces it only once dot succeeds: no name
// reaches dot's command line, and a failed drawing leaves the old SVG as it was. A dot that
// runs past `timeoutSeconds` is stopped. False with dot's own words, or why it could not run,
// in `error`.
bool DotToSvg(const std::string& dotFile, const std::string& svgFile, double timeoutSeconds,
              std::string& error);

}  // namespace tp::runner
