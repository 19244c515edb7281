#pragma once
// The ad on screen as a network runs it: it puts the network's screen up (AdScreens), counts
// it down on the network's clock, with the close button once half the ad's length has passed,
// and takes it down once the length is over or the close button was pressed. Both simulated
// networks show their ads through it, so their screens count down alike.
//
//   AdOnScreen ad_{screens, clock};
//   if (!ad_.Open(description, length)) ... another ad covers the screen
//   // every tick, after the clock has run:
//   if (ad_.Run()) ... the ad has just closed

#include <optional>
#include <string>

#include "platform/ad_sdk/AdRecords.h"
#include "platform/ad_sdk/AdScreens.h"
#include "platform/ad_sdk/NetworkClock.h"

namespace tp::adsdk {

class AdOnScreen {
public:
    AdOnScreen(AdScreens& screens, const NetworkClock& clock) : screens_(screens), clock_(clock) {}

    // Puts the described screen up for `length` seconds (its countdown is set here); false
    // when another ad covers the screen.
    bool Open(AdScreen screen, double length);
    // Brings the countdown on screen up to now and takes the ad down when it is over; true in
    // the call that took it down.
    bool Run();
    bool open() const { return deadline_.has_value(); }

private:
    struct Deadline {
        double closesAt;
        double closableAt;
    };
    AdScreens& screens_;
    const NetworkClock& clock_;
    std::string network_;
    std::optional<Deadline> deadline_;
};

// The look of the simulated networks' house ads, by kind.
AdLook HouseAdLook(AdKind kind);
// What a network says of a show that failed with kDisplayFailed or kScreenBusy.
const char* ShowFailureMessage(int code);

}  // namespace tp::adsdk
