#pragma once
// Sends the player to the store page where they can rate the game, by the market the build is for.
#include <string>

class RateThisApp {
public:
    /// Opens the rating page of the current market; markets without one do nothing.
    static void openRatePage();
    /// The rating page of `a_market` ("" when that market has none).
    static std::string ratePageFor(const std::string& a_market);
};
