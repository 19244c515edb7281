#pragma once
// The draw list as JSON, for a JavaScript backend and for tests:
//
//   {"output": [x, y, w, h], "canvas": [x, y, w, h], "items": [
//     {"kind": "round", "rect": [x, y, w, h], "color": [r, g, b, a], "radius": 10},
//     {"kind": "text", "rect": [...], "color": [...], "size": 31,
//      "align": "center", "text": "Episode 1"}, ...]}
//
// Each item names its kind and carries only the fields that kind uses (see DrawList.h).

#include <nlohmann/json.hpp>

#include "platform/frontend/DrawList.h"

namespace tp::frontend {

nlohmann::json ToJson(const DrawList& list);

}  // namespace tp::frontend
