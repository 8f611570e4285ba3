/*
 * Builds each text file as one string in memory and hands it to ctx.writeText under a fixed path.
 * The cook functions share no changing state and can run in any order. Two of them draw on data
 * kept elsewhere: the configuration takes its snow list from snowScenes(), and both language files
 * come from stringTable() through stringTableXml.
 */
#include "text/TextFiles.h"

#include <sstream>

#include "fonts/Fonts.h"
#include "text/Strings.h"

namespace artgen {

namespace {

// Works in a single pass over the input, so the ampersand that begins a replacement is never
// escaped again. The bytes of accented UTF-8 letters never equal one of these four ASCII
// characters and pass through unchanged.
std::string escapeXml(const std::string& a_text) {
    std::string out;
    for (char c : a_text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escapeJson(const std::string& a_text) {
    std::string out;
    for (char c : a_text) {
        // Only the quote and the backslash get a backslash in front. Control characters such as a
        // line break pass through as they are, and JSON forbids them inside a string, so setting
        // values must not contain any.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

} // namespace

const std::vector<int>& snowScenes() {
    // Scene numbers count from 0 as in the PAINTERS table, where 10 is winterVillage.
    static const std::vector<int> scenes = {10};
    return scenes;
}

void cookConfig(const CookContext& ctx) {
    std::string snow;
    // The comma goes before every number but the first: {10} gives "10", {10, 18} would give
    // "10,18", and an empty list leaves the snow element empty.
    for (int s : snowScenes()) snow += (snow.empty() ? "" : ",") + std::to_string(s);
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<data>\n"
      << "  <rounds>20</rounds>\n"
      << "  <levelsPerRound>5</levelsPerRound>\n"
      << "  <safegameid>fernhollow</safegameid>\n"
      << "  <useWallpaperApp>false</useWallpaperApp>\n"
      << "  <sceneConfig>\n"
      << "    <snow>" << snow << "</snow>\n"
      << "  </sceneConfig>\n"
      << "</data>\n";
    ctx.writeText("config.xml", x.str());
}

void cookDescriptor(const CookContext& ctx) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<application xmlns=\"http://ns.marrowby.com/application/1.0\">\n"
      << "  <id>" << APPLICATION_ID << "</id>\n"
      << "  <versionNumber>" << BRINDLEWICKS_VERSION << "</versionNumber>\n"
      << "  <name>Brindlewicks</name>\n"
      << "  <filename>Brindlewicks</filename>\n"
      << "  <initialWindow>\n"
      << "    <aspectRatio>any</aspectRatio>\n"
      << "    <fullScreen>true</fullScreen>\n"
      << "  </initialWindow>\n"
      << "</application>\n";
    ctx.writeText("application.xml", x.str());
}

void cookSettings(const CookContext& ctx) {
    // Every address and id that differs per build. The analytics tracking id is empty on purpose: a
    // build without one builds every report but sends nothing.
    const std::vector<std::pair<const char*, std::string>> settings = {
        {"facebookPage", "https://www.facebook.com/brindlewicks"},
        {"googlePlayWebBase", "https://play.google.com"},
        {"googlePlayRateLinkForm", "market://details?reviewId=0&id="},
        {"appStoreRateLink", "https://apps.apple.com/app/id6450031417?action=write-review"},
        {"newsletterAddress", "newsletter@marrowby.com"},
        {"privacyPolicyAddress", "https://www.marrowby.com/privacy"},
        {"companionStoreLinkForm", "https://play.google.com/store/apps/details?id="},
        {"companionPackagePrefix", "com.marrowby.wallpaper."},
        {"companionExtensionId", "com.marrowby.extensions.AndroidTools"},
        {"analyticsEndpoint", "https://www.google-analytics.com"},
        {"analyticsTrackingId", ""},
    };
    std::ostringstream j;
    j << "{\n";
    // JSON allows no comma after the last member, so the 11 settings get 10 commas.
    for (size_t i = 0; i < settings.size(); ++i)
        j << "  \"" << settings[i].first << "\": \"" << escapeJson(settings[i].second) << "\""
          << (i + 1 < settings.size() ? "," : "") << "\n";
    j << "}\n";
    ctx.writeText("settings.json", j.str());
}

// a_root is written unescaped into the opening and closing tags, so it must be a valid XML name.
std::string stringTableXml(const char* a_root, bool a_spanish) {
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" << a_root << ">\n";
    for (const auto& e : stringTable())
        x << "  <string name=\"" << e.key << "\">" << escapeXml(a_spanish ? e.spanish : e.english) << "</string>\n";
    x << "</" << a_root << ">\n";
    return x.str();
}

void cookStringTables(const CookContext& ctx) {
    // The root elements differ, resources for English and data for Spanish, so a reader of both
    // files cannot rely on one root name.
    ctx.writeText("res/values/strings.xml", stringTableXml("resources", false));
    ctx.writeText("res/values-es/strings.xml", stringTableXml("data", true));
}

void cookCredits(const CookContext& ctx) {
    ctx.writeText("CREDITS",
                  "Brindlewicks - credits\n"
                  "======================\n\n"
                  "Every picture, sound and piece of music in this package was made for the game by its own\n"
                  "asset cooker (tools/artgen): painted with cairo from the game's drawing code, and\n"
                  "synthesized from the game's own instruments. Nothing was copied from another game, and no\n"
                  "samples or recordings were used.\n\n"
                  "Fonts (openly licensed; the licence texts ship in fonts/):\n\n" +
                      fontCredits() +
                      "\nLibraries used to cook the package: cairo, FreeType, zlib, libvorbis, pugixml.\n");
}

} // namespace artgen
