#pragma once
// Opens a URL in the system browser; a refusal is logged and never reaches the player.
#include <string>

class Web {
public:
    /// True for the addresses the game may open: https, mailto, and market:// on the googleplay market.
    static bool isAllowed(const std::string& a_url);
    static void getURL(const std::string& a_url, const std::string& a_target = "_blank");
};
