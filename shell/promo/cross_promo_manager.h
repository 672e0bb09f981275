// CrossPromoManager: what the main menu asks of the cross-promotion of the makers' other games. The
// promotion's manifest comes from an address given at run time, and this game is given none, so the manager
// is never configured: the menu removes its promotion button and opens no promotion window.
#pragma once

namespace Kestrava {

class CrossPromoManager {
public:
    static bool isConfigured() { return false; }
    static bool isLoading() { return false; }
    static bool shouldShow() { return false; }
    static bool hasNewBanners() { return false; }
};

}  // namespace Kestrava
