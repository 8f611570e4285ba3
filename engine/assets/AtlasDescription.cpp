/*
 * Turns texture-atlas XML into a plain list of regions, without touching pictures or textures.
 * Text enters through parseAtlasXml, which parses it, checks its shape with isAtlasDocument and
 * passes the document to parseAtlas; code that already holds a parsed document can start at
 * parseAtlas. Text that is broken as a whole gives nothing, while a broken entry costs only itself
 * and one log line.
 */
#include "engine/assets/AtlasDescription.h"

#include "engine/core/Log.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

/// A finite number filling the whole attribute, or nothing.
std::optional<double> number(const pugi::xml_attribute& attr) {
    // strtod stops at the first character it cannot use, so where it stopped decides: "12 " passes
    // once the trailing blank is skipped, "12px" stops at the p and fails, and an empty value
    // never moves past its start. strtod also reads "inf" and "nan", which the isfinite test turns
    // away.
    if (!attr) { return std::nullopt; }
    const char* text = attr.value();
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) { ++end; }
    if (end == text || (end && *end != '\0') || !std::isfinite(value)) { return std::nullopt; }
    return value;
}

} // namespace

// Either sign is enough, so a document with entries but no imagePath still counts as an atlas, and
// parseAtlas has to cope with an empty path.
bool isAtlasDocument(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    return root && (root.attribute("imagePath") || root.child("SubTexture"));
}

AtlasDescription parseAtlas(const pugi::xml_document& doc, std::string_view source) {
    AtlasDescription atlas;
    const pugi::xml_node root = doc.document_element();
    atlas.imagePath = root.attribute("imagePath").value();
    // A missing path is logged but does not stop the parse: the regions are still read, and the
    // caller receives an empty imagePath.
    if (atlas.imagePath.empty()) { log("TextureAtlas - " + std::string(source) + " has no imagePath"); }
    int index = 0;
    for (pugi::xml_node node : root.children("SubTexture")) {
        // Counted before any skip, so the number in a log line is the entry's place among all
        // SubTexture nodes, starting at 1.
        ++index;
        const std::string name = node.attribute("name").value();
        const std::string label = name.empty() ? "SubTexture #" + std::to_string(index) : "SubTexture \"" + name + "\"";
        if (name.empty()) {
            log("TextureAtlas - " + label + " in " + std::string(source) + " has no name; skipped");
            continue;
        }
        AtlasRegion region;
        region.name = name;
        std::string bad;
        // Gathers the names of failing attributes instead of logging each, so that an entry with
        // x="-1" and no height gives a single line saying "x, height".
        auto required = [&](const char* attr, double& out, bool positive) {
            const auto value = number(node.attribute(attr));
            if (!value || *value < 0 || (positive && *value <= 0)) {
                if (!bad.empty()) { bad += ", "; }
                bad += attr;
                return;
            }
            out = *value;
        };
        required("x", region.region.x, false);
        required("y", region.region.y, false);
        required("width", region.region.width, false);
        required("height", region.region.height, false);
        if (!bad.empty()) {
            log("TextureAtlas - " + label + " in " + std::string(source) + " has a missing or bad " + bad +
                "; skipped");
            continue;
        }
        // One frame attribute is enough to claim a frame, and then both sizes must be present and
        // above zero. An absent frameX or frameY counts as 0, but a malformed one rejects the
        // entry; negative offsets are allowed. An entry with only frameWidth="64" is therefore
        // skipped, not loaded untrimmed.
        const bool hasFrame = node.attribute("frameX") || node.attribute("frameY") || node.attribute("frameWidth") ||
                              node.attribute("frameHeight");
        if (hasFrame) {
            const auto fx = node.attribute("frameX") ? number(node.attribute("frameX")) : std::optional<double>(0);
            const auto fy = node.attribute("frameY") ? number(node.attribute("frameY")) : std::optional<double>(0);
            const auto fw = number(node.attribute("frameWidth"));
            const auto fh = number(node.attribute("frameHeight"));
            if (!fx || !fy || !fw || !fh || *fw <= 0 || *fh <= 0) {
                log("TextureAtlas - " + label + " in " + std::string(source) +
                    " has an incomplete frame (frameX, frameY, frameWidth, frameHeight); skipped");
                continue;
            }
            region.frame = AtlasRect{*fx, *fy, *fw, *fh};
        }
        // The match is exact: "True" or "yes" leaves the region unrotated, as does a missing
        // attribute.
        const std::string rotated = node.attribute("rotated").value();
        region.rotated = rotated == "true" || rotated == "1";
        atlas.regions.push_back(std::move(region));
    }
    return atlas;
}

// The result owns its strings, so neither the text nor the local document has to outlive the call.
std::optional<AtlasDescription> parseAtlasXml(std::string_view xmlText, std::string_view source) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xmlText.data(), xmlText.size());
    if (!result) {
        log("TextureAtlas - malformed XML in " + std::string(source) + ": " + result.description() + " at offset " +
            std::to_string(result.offset));
        return std::nullopt;
    }
    if (!isAtlasDocument(doc)) {
        log("TextureAtlas - " + std::string(source) + " is not a texture atlas");
        return std::nullopt;
    }
    return parseAtlas(doc, source);
}

} // namespace engine
