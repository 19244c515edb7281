#pragma once
// One headless run in a fresh engine: the content's build order, a play script given as
// text, the trace written out. Tools and tests that play the game in-process use it.

#include <ostream>
#include <string>

#include "apps/runner/GameSetup.h"

namespace tp::runner {

// Plays the script; false with the reason (a load problem, a script line) in `error`.
bool PlayHeadless(const GameOptions& options, const std::string& script, std::ostream& trace,
                  std::string& error);

}  // namespace tp::runner
