/*
 * Answers the game's platform questions and passes its requests on to a replaceable backend. The
 * free functions read the backend, the overrides and the flags from the engine context, so they
 * need that context to exist. Overrides are looked at before the system's own answer, and opening
 * an address or quitting also emits an event, so a scripted run can observe it. The backend
 * defined here wraps SDL; memory handling and the version text ask the operating system or C
 * library directly.
 */
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include "engine/runtime/Platform.h"

#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/ContextState.h"
#include "engine/runtime/Files.h"

#include <pugixml.hpp>
#include <sstream>

#include <SDL.h>
#include <sys/utsname.h>

#include <cctype>
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace engine {
namespace {

class SdlBackend : public PlatformBackend {
public:
    std::string systemLanguage() override {
        std::string code;
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            // SDL lists the locales in order of preference, so the first one counts. With no list
            // the result stays empty, and language() falls back to "en".
            if (locales[0].language != nullptr) { code = locales[0].language; }
            SDL_free(locales);
        }
        return code;
    }
    void openUrl(const std::string& url) override {
        if (SDL_OpenURL(url.c_str()) != 0) { log("Platform - cannot open " + url + ": " + SDL_GetError()); }
    }
    std::string clipboardText() override {
        std::string text;
        if (char* raw = SDL_GetClipboardText()) {
            // SDL hands over a buffer that the caller must release, so the text is copied before
            // SDL_free.
            text = raw;
            SDL_free(raw);
        }
        return text;
    }
    void setClipboardText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    void keepScreenAwake(bool awake) override {
        if (awake) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
};

PlatformState& state() { return context().platform; }

/// "es-ES", "es_ES.UTF-8", "ES" → "es".
std::string normaliseLanguage(const std::string& raw) {
    std::string code;
    for (char c : raw) {
        // Stops at the first character that is not a letter, which cuts off region and encoding.
        // The cast is needed because isalpha and tolower are undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) { break; }
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return code;
}

// Chosen at compile time. "lnx" is the fallback for each system not tested above it, not a
// positive test for Linux.
std::string platformCode() {
#if defined(__ANDROID__)
    return "and";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "ios";
#else
    return "mac";
#endif
#elif defined(_WIN32)
    return "win";
#else
    return "lnx";
#endif
}

} // namespace

std::string language() {
    PlatformState& s = state();
    // An override without leading letters normalises to nothing and so counts as not set.
    std::string code = normaliseLanguage(s.languageOverride);
    if (code.empty()) { code = normaliseLanguage(s.backend().systemLanguage()); }
    // "C" and "POSIX" are the names of the neutral locale, not languages: "C.UTF-8" is cut to "c"
    // and then becomes "en".
    if (code.empty() || code == "c" || code == "posix") { code = "en"; }
    return code;
}

void setLanguageOverride(const std::string& code) { state().languageOverride = code; }

std::string platformVersion() {
    std::string version;
#if defined(__unix__) || defined(__APPLE__)
    utsname name{};
    // The release is the kernel's, so the text looks like "lnx 6.1.0". Where uname is not
    // available SDL's platform name takes its place, as in "win Windows".
    if (::uname(&name) == 0) { version = name.release; }
#endif
    if (version.empty()) { version = SDL_GetPlatform(); }
    return platformCode() + " " + version;
}

void openUrl(const std::string& url) {
    emitEvent({{"ev", "url"}, {"url", url}});
    state().backend().openUrl(url);
}

std::string clipboardText() { return state().backend().clipboardText(); }
void setClipboardText(const std::string& text) { state().backend().setClipboardText(text); }

void keepScreenAwake(bool awake) {
    // Remembered here as well, because a backend has no call that reports the current setting.
    state().awake = awake;
    state().backend().keepScreenAwake(awake);
}

bool isScreenKeptAwake() { return state().awake; }

// Does nothing when the C library is not glibc.
void requestGarbageCollection() {
#if defined(__GLIBC__)
    // Freed memory (a scene's decoded pictures, the old scene's tree) goes back to the system, so
    // that resident memory follows what the game holds rather than its high-water mark.
    malloc_trim(0);
#endif
}

void returnFreedMemoryPromptly() {
#if defined(__GLIBC__)
    // Fixing the threshold also keeps the allocator from moving it. 4 MiB: the atlas and a level's
    // pictures are mapped on their own, while smaller blocks keep being reused from the heap (measured:
    // the same resident memory as with 128 KiB).
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
}

std::optional<std::string> packagingDescriptor() {
    auto text = readPackageFile("application.xml");
    const std::string& appId = state().appIdOverride;
    // Without an override the file's text is returned byte for byte, with no trip through the XML
    // parser.
    if (!text || appId.empty()) { return text; }
    pugi::xml_document doc;
    // A descriptor that cannot be parsed is returned unchanged, so the override has no effect on
    // it.
    if (!doc.load_buffer(text->data(), text->size())) { return text; }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node id = root.child("id");
    // A descriptor without an id gets one as the root's first child, so the override always has a
    // node to write to.
    if (!id) { id = root.prepend_child("id"); }
    id.text().set(appId.c_str());
    std::ostringstream out;
    // The document is written anew with two-space indentation, so its layout may differ from the
    // file's even where the content is the same.
    doc.save(out, "  ");
    return out.str();
}

void setAppIdOverride(const std::string& appId) { state().appIdOverride = appId; }

std::string marketOverride() { return state().marketOverride; }
void setMarketOverride(const std::string& market) { state().marketOverride = market; }

void quit() {
    PlatformState& s = state();
    // The event goes out on the first call alone, while the handler below runs on each call. The
    // flag is set before the handler, which therefore already sees quitRequested() as true.
    if (!s.quitRequested) { emitEvent({{"ev", "quit"}}); }
    s.quitRequested = true;
    if (s.quitHandler) { s.quitHandler(); }
}

bool quitRequested() { return state().quitRequested; }

void setQuitHandler(std::function<void()> handler) { state().quitHandler = std::move(handler); }

std::unique_ptr<PlatformBackend> makeSdlPlatformBackend() { return std::make_unique<SdlBackend>(); }

// The backend installed before is destroyed here, so no pointer to it may be kept across this
// call.
void setPlatformBackend(std::unique_ptr<PlatformBackend> backend) { state().installed = std::move(backend); }

const std::vector<std::string>& headlessOpenedUrls() { return state().headless.opened; }

} // namespace engine
