#pragma once
// The application's identity, read afresh from the packaging descriptor on every call.
#include <optional>
#include <string>

class AppUtils {
public:
    static std::optional<std::string> getAppId();
    static std::optional<std::string> getAppVersion();
    static std::optional<std::string> getAppName();
    /// The whole descriptor as text ("" when it is missing).
    static std::string descriptorText();
    /// The first child of the descriptor's root with that local name in the root's namespace.
    static std::optional<std::string> readDescriptorField(const std::string& a_descriptorXml,
                                                          const std::string& a_localName);
};
