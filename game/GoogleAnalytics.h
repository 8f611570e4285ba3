#pragma once
// Screen views, events and crashes reported as Measurement Protocol (v1) hits: one fire-and-forget
// POST per report, nothing queued or retried. With an empty tracking id nothing leaves the device,
// but every report is still built and shown on the event stream.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class GoogleAnalytics {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;

    /// Asks the device-information service and the companion bridge for the device text and app id.
    static void init();
    static void trackPageView(const std::string& a_screen);
    static void trackEvent(const std::string& a_category, const std::string& a_action, const std::string& a_label = "",
                           int a_value = -1);
    /// Sends `exceptionDescription(a_error, installFolder())`.
    static void trackException(const std::string& a_error);
    static void sessionStart();
    static void sessionEnd();

    /// The parameters every report carries, in order (creates and stores the client id when empty).
    static Params baseParameters();
    /// "k=v&k=v", each part percent-encoded (unreserved characters kept, a space as %20).
    static std::string formBody(const Params& a_params);
    static std::string percentEncode(const std::string& a_text);

    /// The device model and SDK version, when a device-information service exists (none on desktop).
    using DeviceInfo = std::function<std::optional<std::pair<std::string, std::string>>()>;
    static void setDeviceInfoProvider(DeviceInfo a_provider);

    static const std::string& deviceDescription();
    static const std::string& appId();
    /// The longest exception description sent, in bytes.
    static constexpr size_t MAX_EXCEPTION_LENGTH = 1500;
    /// An error text fit to leave the player's machine, where absolute paths name their home folder:
    /// a path inside the install folder becomes relative to it, any other absolute path keeps only its
    /// file name; a text longer than MAX_EXCEPTION_LENGTH keeps its start (the message) and its end
    /// (the recent-state log) around a marker.
    static std::string exceptionDescription(const std::string& a_error, const std::filesystem::path& a_install);
    /// The folder the game is installed in: the one that holds its package.
    static std::filesystem::path installFolder();

    /// Back to the state before first use (tests).
    static void reset();

private:
    static void send(Params a_params);
};
