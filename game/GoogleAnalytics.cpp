/*
 * Builds analytics hits and posts them one at a time. Each track call makes its own few parameters
 * and passes them to send, which puts the shared ones in front, shows the result on the event
 * stream and posts it when a tracking id is set. The identity behind the shared parameters sits in
 * one process-wide State, while the client id is also kept in the local store so that it outlives
 * a run. Error texts have their absolute paths cut down and their length limited first.
 */
#include "GoogleAnalytics.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "AndroidTools.h"
#include "Globals.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Http.h"
#include "engine/runtime/Platform.h"
#include "engine/runtime/Random.h"
#include "utils/AppUtils.h"
#include "utils/LocalCookie.h"
#include "utils/Settings.h"
#include "utils/Translations.h"

namespace {

// clientIdStored tells whether clientId has already been matched with the local store, which
// decides if it may still be written there.
struct State {
    bool identityRead = false;
    std::string version;
    std::string appId;
    std::string device = "desktop";
    std::string clientId;
    bool clientIdStored = false;
    GoogleAnalytics::DeviceInfo deviceInfo;
};

// Gives the state without reading the identity, so reset can clear it without causing a read.
State& rawState() {
    static State s;
    return s;
}

State& state() {
    State& s = rawState();
    if (!s.identityRead) {
        s.identityRead = true;
        s.version = AppUtils::getAppVersion().value_or("");
        s.appId = AppUtils::getAppId().value_or("");
    }
    return s;
}

std::string makeUuid() {
    // Its own generator, seeded once from a copy of the game's random source: as random as that
    // source's clock seed, the same in a seeded bot run, and the game's own draws are left untouched.
    static std::mt19937_64 gen = [] {
        std::mt19937_64 copy = engine::randomEngine();
        std::seed_seq seeds{copy(), copy(), uint64_t(0x9E3779B97F4A7C15ULL)};
        return std::mt19937_64(seeds);
    }();
    const uint64_t a = gen(), b = gen();
    unsigned char bytes[16];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(a >> (8 * i));
    for (int i = 0; i < 8; ++i) bytes[8 + i] = static_cast<unsigned char>(b >> (8 * i));
    // Six of the 128 random bits give way to fixed marks: a byte 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in the variant byte below.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                  bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return out;
}

std::string clientId() {
    State& s = state();
    if (!LocalCookie::isInitialised()) {
        // Before the store opens the id lives in memory only; it is stored with the first report after.
        if (s.clientId.empty()) s.clientId = makeUuid();
        return s.clientId;
    }
    std::string id = LocalCookie::readString("guid", "");
    if (id.empty()) {
        // An id used before the store opened is kept, so early and later reports share one client.
        // If that id was already stored and the store is now empty, a fresh one is made instead of
        // bringing the old one back.
        id = s.clientId.empty() || s.clientIdStored ? makeUuid() : s.clientId;
        LocalCookie::write("guid", id);
    }
    s.clientId = id;
    s.clientIdStored = true;
    return id;
}

} // namespace

void GoogleAnalytics::init() {
    State& s = state();
    // Without a provider, or when it has no answer, the device text keeps its former value,
    // "desktop" at first.
    if (s.deviceInfo) {
        if (auto info = s.deviceInfo()) s.device = info->first + " (" + info->second + ")";
    }
    try {
        s.appId = AndroidTools().getPackageName();
    } catch (const std::exception&) {
        // No bridge at all: the descriptor's id stays.
    }
}

void GoogleAnalytics::setDeviceInfoProvider(DeviceInfo a_provider) { state().deviceInfo = std::move(a_provider); }
const std::string& GoogleAnalytics::deviceDescription() { return state().device; }
const std::string& GoogleAnalytics::appId() { return state().appId; }

void GoogleAnalytics::reset() { rawState() = State{}; }

GoogleAnalytics::Params GoogleAnalytics::baseParameters() {
    State& s = state();
    return {
        {"v", "1"},
        {"an", s.device},
        {"av", s.version},
        {"aid", s.appId},
        {"tid", Settings::get("analyticsTrackingId", "")},
        {"cid", clientId()},
        {"sr", Translations::toText(Globals::screenWidth) + "x" + Translations::toText(Globals::screenHeight)},
        {"ul", engine::language()},
        {"ds", "app"},
    };
}

std::string GoogleAnalytics::percentEncode(const std::string& a_text) { return engine::percentEncode(a_text); }

std::string GoogleAnalytics::formBody(const Params& a_params) {
    std::string body;
    for (const auto& [k, v] : a_params) {
        if (!body.empty()) body += '&';
        body += percentEncode(k) + "=" + percentEncode(v);
    }
    return body;
}

void GoogleAnalytics::send(Params a_params) {
    try {
        Params params = baseParameters();
        params.insert(params.end(), a_params.begin(), a_params.end());
        if (engine::hasEventSink()) {
            // The event holds a JSON object, where a repeated key would keep only its last value;
            // the posted body follows the list, order and repeats included.
            nlohmann::json p = nlohmann::json::object();
            for (const auto& [k, v] : params) p[k] = v;
            engine::emitEvent({{"ev", "analytics"}, {"params", p}});
        }
        if (Settings::get("analyticsTrackingId", "").empty()) return;
        const std::string endpoint = Settings::get("analyticsEndpoint", "https://www.google-analytics.com");
        engine::httpPost(endpoint + "/collect", formBody(params), "application/x-www-form-urlencoded");
    } catch (...) {
        // Reports are fire-and-forget: nothing may reach the player or the crash page.
    }
}

void GoogleAnalytics::trackPageView(const std::string& a_screen) { send({{"t", "screenview"}, {"cd", a_screen}}); }

void GoogleAnalytics::trackEvent(const std::string& a_category, const std::string& a_action, const std::string& a_label,
                                 int a_value) {
    Params p{{"t", "event"}, {"ec", a_category}, {"ea", a_action}};
    if (!a_label.empty()) p.emplace_back("el", a_label);
    // Zero and the default -1 both mean no value, so neither is sent.
    if (a_value > 0) p.emplace_back("ev", std::to_string(a_value));
    send(std::move(p));
}

void GoogleAnalytics::trackException(const std::string& a_error) {
    send({{"t", "exception"}, {"exd", exceptionDescription(a_error, installFolder())}, {"exf", "1"}});
}

std::filesystem::path GoogleAnalytics::installFolder() {
    std::error_code ec;
    std::filesystem::path package = std::filesystem::absolute(engine::packageDir(), ec);
    // An empty path tells exceptionDescription that no install folder is known; it then keeps just
    // the file name of the paths it finds.
    if (ec) return {};
    package = std::filesystem::weakly_canonical(package, ec);
    if (ec) return {};
    return package.parent_path();
}

namespace {

bool startsPath(const std::string& a_text, size_t i) {
    if (a_text[i] != '/' || (i + 1 < a_text.size() && a_text[i + 1] == '/')) return false; // "//" is an address
    if (i == 0) return true;
    const char before = a_text[i - 1];
    return before == ' ' || before == '\t' || before == '\n' || before == '(' || before == '[' || before == '"' ||
           before == '\'' || before == '=';
}

// A colon ends a path so that the line number in "/src/a.cpp:12" survives, and a plus so that an
// offset behind a library name does.
bool endsPath(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ')' || c == ']' || c == '"' || c == '\'' ||
           c == '+' || c == ',' || c == ':';
}

// Cuts at most `a_max` bytes from the start (or the end) without splitting a UTF-8 character.
size_t utf8Boundary(const std::string& a_text, size_t a_at) {
    while (a_at > 0 && a_at < a_text.size() && (static_cast<unsigned char>(a_text[a_at]) & 0xC0) == 0x80) --a_at;
    return a_at;
}

} // namespace

std::string GoogleAnalytics::exceptionDescription(const std::string& a_error, const std::filesystem::path& a_install) {
    std::string install = a_install.generic_string();
    while (install.size() > 1 && install.back() == '/') install.pop_back();
    std::string out;
    out.reserve(a_error.size());
    for (size_t i = 0; i < a_error.size();) {
        if (!startsPath(a_error, i)) {
            out += a_error[i++];
            continue;
        }
        size_t end = i;
        while (end < a_error.size() && !endsPath(a_error[end])) ++end;
        const std::string path = a_error.substr(i, end - i);
        // The slash check rules out a folder that merely shares the prefix: with "/opt/game" as
        // install folder, "/opt/game/bin/a.cpp" becomes "bin/a.cpp", but "/opt/game2/a.cpp"
        // becomes "a.cpp".
        if (!install.empty() && install != "/" && path.size() > install.size() + 1 &&
            path.compare(0, install.size(), install) == 0 && path[install.size()] == '/') {
            out += path.substr(install.size() + 1);
        } else {
            const size_t slash = path.find_last_of('/');
            out += path.substr(slash + 1);
        }
        i = end;
    }
    if (out.size() <= MAX_EXCEPTION_LENGTH) return out;
    static const std::string MARK = "\n  (...)\n";
    // The marker takes 9 of the 1500 bytes, leaving 1491.
    const size_t room = MAX_EXCEPTION_LENGTH - MARK.size();
    // Two thirds go to the start: 994 bytes, or slightly fewer when a character straddles the cut.
    const size_t head = utf8Boundary(out, room * 2 / 3);
    // The tail gets what is left, 497 bytes after a full head. Its start then moves forward past
    // continuation bytes, so the total can shrink but not pass the limit.
    size_t tailStart = out.size() - (room - head);
    while (tailStart < out.size() && (static_cast<unsigned char>(out[tailStart]) & 0xC0) == 0x80) ++tailStart;
    return out.substr(0, head) + MARK + out.substr(tailStart);
}

void GoogleAnalytics::sessionStart() { send({{"sc", "start"}}); }
void GoogleAnalytics::sessionEnd() { send({{"sc", "end"}}); }
