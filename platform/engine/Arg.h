#pragma once
// The one argument an operation called by name may take.

#include <string>
#include <variant>

#include "platform/engine/Handle.h"

namespace tp {

class GameObject;

enum class ArgKind { None, String, Bool, Int, Float, Object };

using Arg = std::variant<std::monostate, std::string, bool, int, float, Handle<GameObject>>;

const char* ArgKindName(ArgKind kind);  // "nothing", "a string", ...

inline ArgKind KindOf(const Arg& arg) { return static_cast<ArgKind>(arg.index()); }

}  // namespace tp
