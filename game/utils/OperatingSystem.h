#pragma once
// Which mobile platform the game runs on, from the runtime's platform text.
#include <string>

class OperatingSystem {
public:
    static bool isAndroid();
    static bool isIOS();
    static bool isMobile() { return isAndroid() || isIOS(); }
    /// The three-letter platform code of a version text, lower-cased ("and", "ios", "lnx", …).
    static std::string platformCode(const std::string& a_versionText);
};
