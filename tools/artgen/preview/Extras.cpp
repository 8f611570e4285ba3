// Contact sheets beyond the atlases: the composed scenes as the game assembles them, their depth
// maps, sample lines in every bitmap font, and the loose pictures.
#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "common/Png.h"
#include "preview/Preview.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Pieces of one atlas by name, cut out of the sheet, with the offset of a trimmed piece in its frame.
struct Piece {
    Image image;
    // Kept as positive shifts from the frame's corner; the atlas stores them negated, so frameX =
    // -3 becomes offsetX = 3.
    int offsetX = 0, offsetY = 0;
};

// Gives an empty map when the XML does not load, so a caller simply finds no piece. imagePath is
// joined to the XML's own folder.
std::map<std::string, Piece> readPieces(const fs::path& a_xml) {
    std::map<std::string, Piece> pieces;
    pugi::xml_document doc;
    if (!doc.load_file(a_xml.c_str())) return pieces;
    auto root = doc.child("TextureAtlas");
    const Image sheet = readPng(a_xml.parent_path() / root.attribute("imagePath").as_string());
    for (auto s : root.children("SubTexture")) {
        Piece p;
        p.image = sheet.crop({s.attribute("x").as_int(), s.attribute("y").as_int(), s.attribute("width").as_int(),
                              s.attribute("height").as_int()});
        p.offsetX = -s.attribute("frameX").as_int();
        p.offsetY = -s.attribute("frameY").as_int();
        pieces.emplace(s.attribute("name").as_string(), std::move(p));
    }
    return pieces;
}

std::string trim(std::string a_s) {
    while (!a_s.empty() && a_s.front() == ' ') a_s.erase(a_s.begin());
    while (!a_s.empty() && a_s.back() == ' ') a_s.pop_back();
    return a_s;
}

// Returns the count of pictures: one for each composed scene plus one for each contact sheet, so
// three scenes with two depth maps give 3 + 1 + 1 = 5.
int writeScenes(const fs::path& a_package, const fs::path& a_out) {
    pugi::xml_document doc;
    if (!doc.load_file((a_package / "art/scenes/sceneData.xml").c_str())) return 0;
    std::vector<PreviewTile> scenes, maps;
    for (auto scene : doc.child("scenes").children("scene")) {
        const std::string name = scene.attribute("name").as_string();
        const auto pieces = readPieces(a_package / "art/scenes" / (name + ".xml"));
        Image composed;
        int normals = 0;
        for (auto item : scene.children("item")) {
            // Item names are trimmed before the lookup, atlas names are not; an item without a
            // piece is passed over.
            auto it = pieces.find(trim(item.attribute("name").as_string()));
            if (it == pieces.end()) continue;
            // The first item with a piece fixes the size of the whole picture and later items go
            // over it in document order, so the background has to come first.
            if (composed.empty()) composed = Image(it->second.image.width(), it->second.image.height());
            // The position is rounded before the trim offset is added: x = 12.6 with frameX = -3
            // lands at 13 + 3 = 16.
            composed.drawOver(it->second.image,
                              static_cast<int>(std::lround(item.attribute("x").as_double())) + it->second.offsetX,
                              static_cast<int>(std::lround(item.attribute("y").as_double())) + it->second.offsetY);
            normals += trim(item.attribute("type").as_string()) == "normal";
        }
        if (composed.empty()) continue;
        // writePng creates no folders, so a_out must exist by now; writePreview makes it
        // beforehand.
        writePng(composed, a_out / ("scene_" + name + ".png"));
        scenes.push_back({"scene " + name, std::to_string(normals) + " items", composed});
        // No separator goes before "map": a scene named attic has its depth map in atticmap.png.
        const fs::path map = a_package / "art/scenes" / (name + "map.png");
        if (fs::exists(map)) maps.push_back({"depth " + name, "", readPng(map)});
    }
    int written = static_cast<int>(scenes.size());
    if (!scenes.empty()) writeContactSheet("scenes", scenes, a_out / "scenes.png", 364), ++written;
    if (!maps.empty()) writeContactSheet("depth maps", maps, a_out / "depth_maps.png", 240), ++written;
    return written;
}

// Draws a line of text with a bitmap font (its page cut from the interface sheet).
Image bitmapLine(const fs::path& a_fontXml, const Image& a_page, const std::string& a_utf8, double a_size) {
    pugi::xml_document doc;
    if (!doc.load_file(a_fontXml.c_str())) return {};
    auto font = doc.child("font");
    // Everything below is measured in the font's own units and multiplied by this at drawing time;
    // a font made at size 60 and asked for at 90 gets 1.5.
    const double scale = a_size / font.child("info").attribute("size").as_double();
    const int lineHeight = font.child("common").attribute("lineHeight").as_int();
    // The nodes are only handles into doc, so this map must not outlive it.
    std::map<uint32_t, pugi::xml_node> chars;
    for (auto c : font.child("chars").children("char")) chars[c.attribute("id").as_uint()] = c;
    std::map<std::pair<uint32_t, uint32_t>, int> kern;
    for (auto k : font.child("kernings").children("kerning"))
        kern[{k.attribute("first").as_uint(), k.attribute("second").as_uint()}] = k.attribute("amount").as_int();
    std::vector<uint32_t> cps;
    // Decodes UTF-8 into code points. The step is the length of each sequence, so the loop header
    // has no increment.
    for (size_t i = 0; i < a_utf8.size();) {
        // Unsigned, because a plain char may be signed and bytes from 0x80 up would then fail the
        // comparisons below.
        const unsigned char c = a_utf8[i];
        uint32_t cp = c;
        int n = 1;
        // The lead byte is tested from the longest form down. É is C3 89: C3 & 31 = 3, then (3 <<
        // 6) | 9 = 201, which is U+00C9.
        if (c >= 0xF0)
            cp = c & 7, n = 4;
        else if (c >= 0xE0)
            cp = c & 15, n = 3;
        else if (c >= 0xC0)
            cp = c & 31, n = 2;
        // The bounds test ends a sequence that is cut off by the end of the text.
        for (int k = 1; k < n && i + k < a_utf8.size(); ++k) cp = (cp << 6) | (a_utf8[i + k] & 63);
        cps.push_back(cp);
        i += n;
    }
    int width = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        // A pair without kerning is inserted as 0 by operator[], so it adds nothing.
        if (i) width += kern[{cps[i - 1], cps[i]}];
        // The count test comes first because operator[] would insert an empty node, and the find
        // in the drawing loop would then take the character as present.
        if (chars.count(cps[i])) width += chars[cps[i]].attribute("xadvance").as_int();
    }
    // Leaves 20 units on each side and 0.3 of a line height in all, 0.1 of it above. The + 1 makes
    // up for the fraction lost in the cast.
    Canvas c(static_cast<int>((width + 40) * scale) + 1, static_cast<int>(lineHeight * 1.3 * scale) + 1);
    double pen = 20;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (i) pen += kern[{cps[i - 1], cps[i]}];
        auto it = chars.find(cps[i]);
        // A character the font lacks is skipped after its kerning was added, just as in the
        // measuring loop, so pen and width stay in step.
        if (it == chars.end()) continue;
        auto ch = it->second;
        const Image glyph = a_page.crop({ch.attribute("x").as_int(), ch.attribute("y").as_int(),
                                         ch.attribute("width").as_int(), ch.attribute("height").as_int()});
        // A glyph with no picture, such as a space, still moves the pen below.
        if (!glyph.empty())
            c.drawImage(glyph, (pen + ch.attribute("xoffset").as_int()) * scale,
                        (ch.attribute("yoffset").as_int() + lineHeight * 0.1) * scale, glyph.width() * scale,
                        glyph.height() * scale);
        pen += ch.attribute("xadvance").as_int();
    }
    return c.image();
}

int writeFonts(const fs::path& a_package, const fs::path& a_out) {
    pugi::xml_document gui;
    if (!gui.load_file((a_package / "gui/gui.xml").c_str())) return 0;
    const Image sheet = readPng(a_package / "gui/gui.png");
    std::vector<PreviewTile> lines;
    const std::vector<std::pair<std::string, std::vector<std::string>>> samples = {
        {"font1", {"BRINDLEWICKS", "LEVEL COMPLETE", "I      THIS APP", "¡JUGAR EN DIFÍCIL!"}},
        {"font2", {"BLACK AND WHITE", "AND 3 MORE PRIZES LEFT", "¿Más juegos? Ñ É Ü"}},
        {"font3", {"0123456789", "+400 x3 99%"}},
    };
    for (const auto& [name, texts] : samples) {
        // Stays a null node, which tests false, unless the sheet holds this font's page under its
        // name with "_0" added.
        pugi::xml_node page;
        for (auto s : gui.child("TextureAtlas").children("SubTexture"))
            if (std::string(s.attribute("name").as_string()) == name + "_0") page = s;
        if (!page) continue;
        const Image pageImage = sheet.crop({page.attribute("x").as_int(), page.attribute("y").as_int(),
                                            page.attribute("width").as_int(), page.attribute("height").as_int()});
        for (const auto& t : texts)
            lines.push_back({name + ": " + t, "", bitmapLine(a_package / ("gui/" + name + ".xml"), pageImage, t, 90)});
    }
    if (lines.empty()) return 0;
    // Show the lines on the interface teal, as the game does.
    for (auto& l : lines) {
        // The glyphs have transparency, so an opaque picture of the same size is filled first and
        // the line drawn over it.
        Image bg(l.image.width(), l.image.height());
        for (int y = 0; y < bg.height(); ++y)
            for (int x = 0; x < bg.width(); ++x) {
                uint8_t* p = bg.pixel(x, y);
                p[0] = 0x40, p[1] = 0xBF, p[2] = 0xBF, p[3] = 255;
            }
        bg.drawOver(l.image, 0, 0);
        l.image = std::move(bg);
    }
    writeContactSheet("bitmap fonts", lines, a_out / "fonts.png", 760);
    return 1;
}

} // namespace

// Encodes before opening, so an exception from the encoder leaves an existing file untouched. A
// file that cannot be opened is skipped without a message.
void writePng(const Image& a_image, const fs::path& a_file) {
    const auto bytes = encodePng(a_image, 3);
    FILE* f = std::fopen(a_file.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

int writeExtraPreviews(const fs::path& a_package, const fs::path& a_out) {
    // The two calls may run in either order, which does no harm: they share no state and write
    // differently named files.
    int written = writeScenes(a_package, a_out) + writeFonts(a_package, a_out);
    std::vector<PreviewTile> tiles;
    for (const char* rel : {"gui/seamless_paper_texture.png", "gui/loading.png", "pachinko/pachinko_roll.png"}) {
        const fs::path p = a_package / rel;
        if (!fs::exists(p)) continue;
        PreviewTile t;
        t.label = rel;
        t.image = readPng(p);
        t.detail = std::to_string(t.image.width()) + " x " + std::to_string(t.image.height());
        tiles.push_back(std::move(t));
    }
    if (!tiles.empty()) {
        writeContactSheet("pictures", tiles, a_out / "pictures.png", 400);
        ++written;
    }
    return written;
}

} // namespace artgen
