#pragma once
// The texture-atlas XML: a root element whose `imagePath` names the sheet picture, and one
// `SubTexture` per picture with its place on the sheet (x, y, width, height) and, for pictures whose
// transparent border was trimmed away, the frame they are shown in (frameX, frameY, frameWidth,
// frameHeight; frameX/Y are usually ≤ 0) and whether they are stored turned by 90° (rotated).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}

namespace engine {

struct AtlasRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const AtlasRect&) const = default;
};

struct AtlasRegion {
    std::string name;
    AtlasRect region;               ///< on the sheet, in pixels
    std::optional<AtlasRect> frame; ///< the untrimmed frame relative to the region, when trimmed
    bool rotated = false;
};

struct AtlasDescription {
    std::string imagePath;
    std::vector<AtlasRegion> regions; ///< in document order
};

/// True if the document is an atlas description (root with an imagePath or SubTexture children).
bool isAtlasDocument(const pugi::xml_document& doc);

/// Reads an atlas description. `source` names the file in log lines. A SubTexture with a missing or
/// malformed attribute logs one line naming it and is skipped; the rest are kept.
AtlasDescription parseAtlas(const pugi::xml_document& doc, std::string_view source);

/// Parses the text first; malformed XML logs one line naming `source` and gives nothing.
std::optional<AtlasDescription> parseAtlasXml(std::string_view xmlText, std::string_view source);

} // namespace engine
