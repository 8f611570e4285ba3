/*
 * Tells the platform by lower-casing the first three characters of the version text and comparing
 * them, so "AND 1" gives "and".
 */
#include "utils/OperatingSystem.h"

#include <cctype>

#include "engine/runtime/Platform.h"

std::string OperatingSystem::platformCode(const std::string& a_versionText) {
    std::string code = a_versionText.substr(0, 3);
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

bool OperatingSystem::isAndroid() { return platformCode(engine::platformVersion()) == "and"; }
bool OperatingSystem::isIOS() { return platformCode(engine::platformVersion()) == "ios"; }
