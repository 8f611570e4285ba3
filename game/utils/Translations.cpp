/*
 * Finds texts by key in the XML table of one chosen language. Choosing a language scans the
 * package for tables, picks a code, maps it back to its folder and parses that folder's file into
 * a shared document. The first lookup triggers this when no language is set, and lookup then fills
 * in arguments and line breaks. An empty language string means that nothing has been chosen yet.
 */
#include "utils/Translations.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Files.h"
#include "engine/runtime/Platform.h"

namespace {

std::string s_language;
std::vector<std::string> s_available;
// Parallel to s_available: the same index describes the same table, so both must be filled and
// cleared together.
std::vector<std::string> s_folders; // the folder each available code was found in
bool s_scanned = false;
std::unique_ptr<pugi::xml_document> s_document;

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop would not end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that contains the search text is not
        // replaced again.
        pos += to.size();
    }
}

std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// The folder of a code: the one the scan found it in (so values-pt-rBR serves the code pt), else the
// plain form.
std::string folderFor(const std::string& code) {
    // When two folders share a code, the first one listed wins.
    for (size_t i = 0; i < s_available.size(); ++i)
        if (s_available[i] == code) return s_folders[i];
    return code == Translations::LANG_DEFAULT ? "values" : "values-" + code;
}

} // namespace

std::string Translations::toText(double v) {
    // Whole numbers print without a decimal point: 3.0 gives "3", while 2.5 goes on to the general
    // format. The bound keeps the cast within the range of int64_t, and the finite test keeps
    // infinity away from it.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

void Translations::scan() {
    s_available.clear();
    s_folders.clear();
    s_scanned = true;
    if (!engine::isPackageFolder("res")) throw std::runtime_error("Translations folder 'res' not found!");
    for (const std::string& entry : engine::listPackageFolder("res")) {
        if (!engine::packageFileExists("res/" + entry + "/strings.xml")) continue;
        if (entry == "values") {
            s_available.push_back(LANG_DEFAULT);
            // Nine characters are "values-" plus a two-letter code. Only those two letters are
            // kept, so "values-pt-rBR" is offered as "pt".
            s_folders.push_back(entry);
        } else if (entry.size() >= 9 && entry.compare(0, 7, "values-") == 0) {
            s_available.push_back(entry.substr(7, 2));
            s_folders.push_back(entry);
        }
    }
    if (s_available.empty()) throw std::runtime_error("No strings.xml translation files found!");
}

void Translations::setLanguage(const std::string& a_language) {
    scan();
    std::string wanted = a_language == LANG_SYSTEM ? engine::language() : a_language;
    for (char& c : wanted) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    auto has = [](const std::string& code) {
        for (const std::string& c : s_available)
            if (c == code) return true;
        return false;
    };
    // The wanted code comes first, then the default table, then whichever was listed first. The
    // scan throws on an empty list, so front() has an element here.
    if (has(wanted))
        s_language = wanted;
    else if (has(LANG_DEFAULT))
        s_language = LANG_DEFAULT;
    else
        s_language = s_available.front();
    // Logs only when the wanted language has a folder but was not offered; a language the package
    // lacks altogether falls back silently.
    if (s_language != wanted && wanted != LANG_DEFAULT && engine::isPackageFolder("res/values-" + wanted))
        engine::log("Translations: res/values-" + wanted + "/strings.xml is missing; showing the " + s_language +
                    " texts instead");

    const std::string file = "res/" + folderFor(s_language) + "/strings.xml";
    const auto bytes = engine::readPackageFile(file);
    // An unreadable table leaves an empty document: every key then shows its "missing!" text.
    loadTable(bytes.value_or(""), file);
}

bool Translations::loadTable(std::string_view a_bytes, const std::string& a_source) {
    // The old table is replaced before any check, so a failed load never leaves the previous
    // language's texts in place.
    s_document = std::make_unique<pugi::xml_document>();
    if (a_bytes.empty()) return false;
    const pugi::xml_parse_result r =
        s_document->load_buffer(a_bytes.data(), a_bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!r) {
        engine::log("Translations: " + a_source + " is not well-formed XML (" + r.description() +
                    "); its texts show as missing");
        // A failed parse can leave the nodes read before the error, so they are dropped to make
        // every key read as missing.
        s_document->reset();
        return false;
    }
    return true;
}

std::optional<std::string> Translations::find(const std::string& a_name) {
    if (s_language.empty()) setLanguage();
    if (!s_document) return std::nullopt;
    for (pugi::xml_node n = s_document->document_element().child("string"); n; n = n.next_sibling("string"))
        if (a_name == n.attribute("name").value()) {
            std::string value = trim(n.text().get());
            // A blank entry counts as missing, and the search stops at the first entry with the
            // name, even if a later duplicate has text.
            if (value.empty()) return std::nullopt;
            return value;
        }
    return std::nullopt;
}

std::string Translations::lookup(const std::string& a_name, const std::vector<std::string>& a_args) {
    if (s_language.empty()) setLanguage();
    // A missing key "play" in "es" reads "play ( es missing! )".
    std::string value = find(a_name).value_or(a_name + " ( " + s_language + " missing! )");
    for (size_t i = 0; i < a_args.size(); ++i) replaceAll(value, "#" + std::to_string(i + 1), a_args[i]);
    // Runs after the arguments are filled in, so a backslash followed by n inside an argument
    // becomes a line break too.
    replaceAll(value, "\\n", "\n");
    return value;
}

const std::string& Translations::language() {
    if (s_language.empty()) setLanguage();
    return s_language;
}

const std::vector<std::string>& Translations::availableLanguages() {
    if (!s_scanned) scan();
    return s_available;
}

void Translations::reset() {
    s_language.clear();
    s_available.clear();
    s_folders.clear();
    s_scanned = false;
    s_document.reset();
}
