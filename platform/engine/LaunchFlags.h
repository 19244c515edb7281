#pragma once
// What the player was started with on its command line, for the layers that ask. These flags
// come from the command line alone: never from a settings file or the environment, which
// deployers and users control.

namespace tp {

struct LaunchFlags {
    bool devPanel = false;  // --dev: the developer panel on the menu
};

}  // namespace tp
