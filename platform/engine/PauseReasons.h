#pragma once
// Why the game is paused: each reason (an ad on screen, the pause screen, a lost focus) is set
// and cleared on its own, and the game runs again only once none is left.

#include <string>
#include <string_view>
#include <vector>

namespace tp {

class PauseReasons {
public:
    // Setting a reason twice, or clearing one not set, changes nothing.
    void Set(std::string_view reason, bool paused);
    bool any() const { return !reasons_.empty(); }

private:
    std::vector<std::string> reasons_;
};

}  // namespace tp
