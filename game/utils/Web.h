#pragma once
// Opens a URL in the system browser; a refusal is logged and never reaches the player.
#include <string>

class Web {
public:
    static void getURL(const std::string& a_url, const std::string& a_target = "_blank");
};
