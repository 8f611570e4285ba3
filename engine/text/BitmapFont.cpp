/*
 * Builds a font from BMFont XML and answers measuring and drawing questions from the resulting
 * tables. Parsing checks the header metrics and pages first and gives up on the whole font if they
 * are unusable; after that, a bad glyph or kerning entry costs only itself. Metrics stay stored as
 * integers at the native size, and each query scales them by the requested size over `_size`,
 * which is why parsing must never let a font out with a size of zero.
 */
#include "engine/text/BitmapFont.h"

#include "engine/core/Log.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine::text {

namespace {
// Glyph pages are pictures of at most a few thousand pixels a side; a metric far beyond that is a
// damaged file, and bounding every metric keeps sums such as x + width within int range.
constexpr int METRIC_LIMIT = 1 << 16;

bool inRange(long long v) { return v >= -METRIC_LIMIT && v <= METRIC_LIMIT; }

/// The attribute as a whole number within the metric range, or nothing.
std::optional<int> metric(const pugi::xml_attribute& a, int fallback = 0) {
    // A missing attribute is not damage and takes the fallback; only a value that is present and
    // too large gives nothing. Text that is not a number reads as 0.
    if (!a) return fallback;
    const long long v = a.as_llong(0);
    if (!inRange(v)) return std::nullopt;
    return static_cast<int>(v);
}
} // namespace

std::string BitmapFont::textureNameOf(const std::string& pageFile) {
    std::string n = pageFile;
    const auto slash = n.find_last_of("/\\");
    if (slash != std::string::npos) n = n.substr(slash + 1);
    const auto dot = n.find_last_of('.');
    // A dot in first place is kept as part of the name, so ".png" stays whole, while "a.b.png"
    // loses only its last part and becomes "a.b".
    if (dot != std::string::npos && dot > 0) n = n.substr(0, dot);
    return n;
}

std::shared_ptr<BitmapFont> BitmapFont::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log("Font Error - Bitmap font " + path + " could not be read.");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& xml) {
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    const pugi::xml_node font = doc.child("font");
    if (!ok || !font) {
        engine::log("Font Error - Bitmap font description is not valid BMFont XML.");
        return nullptr;
    }
    std::shared_ptr<BitmapFont> bf(new BitmapFont());
    const pugi::xml_node common = font.child("common");
    const auto lineHeight = metric(common.attribute("lineHeight"));
    // A missing base puts the baseline at the bottom of the line. The 0 used when the line height
    // itself is out of range never reaches a font, because the check below rejects that case.
    const auto base = metric(common.attribute("base"), lineHeight.value_or(0));
    const auto scaleW = metric(common.attribute("scaleW"));
    const auto scaleH = metric(common.attribute("scaleH"));
    if (!lineHeight || !base || !scaleW || !scaleH) {
        engine::log("Font Error - Bitmap font description has a line height, base or page size out of range.");
        return nullptr;
    }
    bf->_lineHeight = *lineHeight;
    bf->_base = *base;
    // Some exporters write a negative size to mean "match character height"; the magnitude counts.
    float size = std::fabs(font.child("info").attribute("size").as_float(0));
    // The attribute can read as infinity or NaN, and NaN would slip through a plain comparison.
    // Setting such values to 0 sends them to the line height on the next line: a missing size with
    // a line height of 40 gives a native size of 40.
    if (!std::isfinite(size) || size > METRIC_LIMIT) size = 0;
    if (size <= 0) size = static_cast<float>(bf->_lineHeight);
    bf->_size = size;

    std::map<int, std::string> pageFiles;
    for (pugi::xml_node p : font.child("pages").children("page")) {
        // A repeated id keeps the last file given for it.
        pageFiles[p.attribute("id").as_int(0)] = p.attribute("file").as_string();
    }
    // Past this point the size is positive, which the divisions by `_size` in the metric queries
    // rely on.
    if (pageFiles.empty() || size <= 0 || bf->_lineHeight <= 0) {
        engine::log("Font Error - Bitmap font description has no pages or no line height.");
        return nullptr;
    }
    // Pages are stored densely; the char's page attribute is mapped through the id order.
    std::map<int, int> pageIndex;
    for (const auto& [id, file] : pageFiles) {
        auto pg = std::make_unique<GlyphPage>();
        pg->textureName = textureNameOf(file);
        pg->width = *scaleW;
        pg->height = *scaleH;
        // The index is taken before the push, so it is the slot the page is about to fill. Pages
        // with ids 3 and 7 become 0 and 1, and a char naming page 7 is stored with page 1.
        pageIndex[id] = static_cast<int>(bf->_pages.size());
        bf->_pages.push_back(std::move(pg));
    }
    // The map is sorted by id, so the name comes from the page with the lowest id, not the one
    // listed first.
    bf->_name = bf->_pages.front()->textureName;

    int dropped = 0;
    for (pugi::xml_node c : font.child("chars").children("char")) {
        Char ch;
        const auto id = static_cast<char32_t>(c.attribute("id").as_uint(0));
        const auto x = metric(c.attribute("x")), y = metric(c.attribute("y"));
        const auto width = metric(c.attribute("width")), height = metric(c.attribute("height"));
        const auto xOffset = metric(c.attribute("xoffset")), yOffset = metric(c.attribute("yoffset"));
        const auto xAdvance = metric(c.attribute("xadvance"));
        // All metrics are tested before any is copied, so a glyph is stored complete or not at
        // all.
        if (!x || !y || !width || !height || !xOffset || !yOffset || !xAdvance) {
            ++dropped; // a glyph with a metric out of range cannot be placed
            continue;
        }
        ch.x = *x;
        ch.y = *y;
        ch.width = *width;
        ch.height = *height;
        ch.xOffset = *xOffset;
        ch.yOffset = *yOffset;
        ch.xAdvance = *xAdvance;
        auto pi = pageIndex.find(c.attribute("page").as_int(0));
        // Such a glyph is skipped without adding to `dropped`, so the closing log line does not
        // count it.
        if (pi == pageIndex.end()) continue; // a glyph on a page that does not exist cannot be drawn
        ch.page = pi->second;
        bf->_chars[id] = ch;
    }
    for (pugi::xml_node k : font.child("kernings").children("kerning")) {
        const auto a = static_cast<char32_t>(k.attribute("first").as_uint());
        const auto b = static_cast<char32_t>(k.attribute("second").as_uint());
        const auto amount = metric(k.attribute("amount"));
        if (!amount) {
            ++dropped;
            continue;
        }
        // The key is the ordered pair, so the amount for "AV" says nothing about "VA".
        bf->_kernings[{a, b}] = *amount;
    }
    if (dropped > 0)
        engine::log("Font Error - Bitmap font " + bf->_name + " has " + std::to_string(dropped) +
                    " glyph or kerning metrics out of range; left out.");
    return bf;
}

const BitmapFont::Char* BitmapFont::find(char32_t code) const {
    auto it = _chars.find(code);
    return it == _chars.end() ? nullptr : &it->second;
}

float BitmapFont::advance(char32_t code, float size) const {
    // With a native size of 40, an advance of 20 at size 20 gives 20 * 20 / 40 = 10.
    if (const Char* c = find(code)) return static_cast<float>(c->xAdvance) * size / _size;
    // A font without a space glyph still needs gaps between words.
    if (code == U' ' || code == 0xA0) return size * 0.25f;
    return 0.0f;
}

float BitmapFont::kerning(char32_t left, char32_t right, float size) const {
    if (_kernings.empty()) return 0.0f;
    auto it = _kernings.find({left, right});
    return it == _kernings.end() ? 0.0f : static_cast<float>(it->second) * size / _size;
}

bool BitmapFont::glyphQuad(char32_t code, float size, float penX, float lineTop, GlyphQuad& out) {
    const Char* c = find(code);
    // A blank such as a space usually has no area and stops here with `out` untouched, yet its
    // advance still moves the pen. Negative widths and heights pass parsing and are refused here
    // too.
    if (!c || c->width <= 0 || c->height <= 0 || size <= 0) return false;
    const float s = size / _size;
    out.x = penX + static_cast<float>(c->xOffset) * s;
    out.y = lineTop + static_cast<float>(c->yOffset) * s;
    out.width = static_cast<float>(c->width) * s;
    out.height = static_cast<float>(c->height) * s;
    // The page rectangle stays in unscaled pixels; only the layout rectangle follows the requested
    // size. A glyph at x 100 with width 30 spans 100 to 130 at every size.
    out.u0 = static_cast<float>(c->x);
    out.v0 = static_cast<float>(c->y);
    out.u1 = static_cast<float>(c->x + c->width);
    out.v1 = static_cast<float>(c->y + c->height);
    out.page = c->page;
    return true;
}

} // namespace engine::text
