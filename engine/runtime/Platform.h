#pragma once
// Small platform services: language, platform text, URL opening, clipboard, keep-awake, quitting.
// Each goes through a backend: the desktop one talks to SDL, the headless one (default, used by the
// bot and tests) records what was asked so that it can be checked.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// The device's language as a lower-case two-letter code ("en", "es"); "en" when unknown.
std::string language();

/// Overrides the language (the bot's --lang); "" goes back to asking the system.
void setLanguageOverride(const std::string& code);

/// A text that begins with a three-letter platform code ("lnx", "win", "mac", "and", "ios"), a space
/// and the operating system's version.
std::string platformVersion();

/// Opens a web or mail address in the system's handler. Always emits a "url" event.
void openUrl(const std::string& url);

std::string clipboardText();
void setClipboardText(const std::string& text);

/// Keeps the display from dimming or sleeping while true.
void keepScreenAwake(bool awake);
bool isScreenKeptAwake();

/// Asks the runtime to reclaim memory: the allocator hands the freed memory of its heaps back.
void requestGarbageCollection();
/// Lets freed memory go back to the system as it is freed: every large block (4 MiB or more) gets a
/// mapping of its own, which its release unmaps. (Left alone, the allocator raises that size limit each time such a
/// block is freed, and later blocks, a level's pictures among them, stay in its heap after use.) Call
/// once, first thing in main.
void returnFreedMemoryPromptly();

/// The packaging descriptor ("application.xml" in the package: the application's id, version and
/// name), as XML text; nothing when the package has none. With an id override (the bot's --app-id)
/// the text carries that id instead.
std::optional<std::string> packagingDescriptor();
void setAppIdOverride(const std::string& appId);

/// The store market a test run pretends to be built for (the bot's --market); "" when not set, in
/// which case the advertising service's own answer counts.
std::string marketOverride();
void setMarketOverride(const std::string& market);

/// Ends the application cleanly after the current frame (emits a "quit" event).
void quit();

/// True once quit() has been called (until the engine context is made again).
bool quitRequested();

/// Called on quit() in addition to setting the flag (the bot ends its script with it).
void setQuitHandler(std::function<void()> handler);

/// What a platform does for these services.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual std::string systemLanguage() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void keepScreenAwake(bool awake) = 0;
};

/// The desktop backend, on SDL (needs SDL's video subsystem for the clipboard and keep-awake).
std::unique_ptr<PlatformBackend> makeSdlPlatformBackend();

/// Installs a backend; nullptr puts the headless one back.
void setPlatformBackend(std::unique_ptr<PlatformBackend> backend);

/// Headless backend state: the URLs opened so far.
const std::vector<std::string>& headlessOpenedUrls();

} // namespace engine
