// Contact sheets: one PNG per texture atlas of a package, each picture of the atlas shown on a
// checkerboard with its name, so anyone can look over the art at a glance.
#include <cairo.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Image.h"
#include "common/Png.h"
#include "preview/Preview.h"

namespace artgen {

namespace fs = std::filesystem;

namespace {

// Fills the rectangle with 8-unit squares. The clip cuts the last row and column: a width of 364
// ends in a square only 4 wide.
void checkerboard(cairo_t* a_cr, double a_x, double a_y, double a_w, double a_h) {
    cairo_save(a_cr);
    cairo_rectangle(a_cr, a_x, a_y, a_w, a_h);
    cairo_clip(a_cr);
    const double s = 8;
    for (double y = a_y; y < a_y + a_h; y += s) {
        for (double x = a_x; x < a_x + a_w; x += s) {
            // Squares are counted from the rectangle's own corner, so the top left one is always
            // light; 24 across and 8 down gives 3 + 1 = 4, even, so light again.
            const bool dark = (static_cast<int>((x - a_x) / s) + static_cast<int>((y - a_y) / s)) % 2;
            cairo_set_source_rgb(a_cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
            cairo_rectangle(a_cr, x, y, s, s);
            cairo_fill(a_cr);
        }
    }
    // Also lifts the clip, which would otherwise confine the picture and label drawn next.
    cairo_restore(a_cr);
}

} // namespace

// Square cells, with as many columns as fit in about 2400 pixels: a cell of 160 gives 2400 / 176 =
// 13 columns.
void writeContactSheet(const std::string& a_title, const std::vector<PreviewTile>& a_tiles, const fs::path& a_file,
                       int a_cell) {
    writeContactSheet(a_title, a_tiles, a_file, a_cell, a_cell, 2400 / (a_cell + 16));
}

void writeContactSheet(const std::string& a_title, const std::vector<PreviewTile>& a_tiles, const fs::path& a_file,
                       int a_cellW, int a_cellH, int a_columns) {
    // At least one column, so an empty list does not divide by zero in the next line.
    const int columns = std::max(1, std::min<int>(static_cast<int>(a_tiles.size()), a_columns));
    // Rounds up: 14 tiles in 13 columns give (14 + 12) / 13 = 2 rows.
    const int rows = (static_cast<int>(a_tiles.size()) + columns - 1) / columns;
    // The extra 34 below each cell holds the two text lines, with baselines 14 and 27 under the
    // checkerboard.
    const int cellW = a_cellW + 16, cellH = a_cellH + 34;
    const int width = columns * cellW + 16, height = rows * cellH + 56;
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.16, 0.2, 0.22);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 16, 32);
    cairo_show_text(cr, a_title.c_str());
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (size_t i = 0; i < a_tiles.size(); ++i) {
        const PreviewTile& t = a_tiles[i];
        const double x = 16 + static_cast<double>(i % columns) * cellW,
                     y = 48 + static_cast<double>(i / columns) * cellH;
        checkerboard(cr, x, y, a_cellW, a_cellH);
        if (!t.image.empty()) {
            // The 1.0 keeps small pictures at their own size; larger ones shrink in proportion. A
            // 320 x 200 picture in a 160 cell gets 0.5 and is centred as 160 x 100.
            const double scale = std::min(
                {1.0, static_cast<double>(a_cellW) / t.image.width(), static_cast<double>(a_cellH) / t.image.height()});
            const double w = t.image.width() * scale, h = t.image.height() * scale;
            canvas.drawImage(t.image, x + (a_cellW - w) / 2, y + (a_cellH - h) / 2, w, h);
        }
        // Set anew for each tile, because the detail line of the tile before leaves its own colour
        // behind.
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        std::string label = t.label;
        cairo_text_extents_t ext;
        cairo_text_extents(cr, label.c_str(), &ext);
        // Each pass drops four bytes and adds the three of the ellipsis, so from the second pass
        // on the old ellipsis goes along with one more byte. The label gets one byte shorter each
        // time, and the loop ends at four bytes at the latest.
        while (ext.x_advance > a_cellW && label.size() > 4) {
            label = label.substr(0, label.size() - 4) + "…";
            cairo_text_extents(cr, label.c_str(), &ext);
        }
        cairo_move_to(cr, x, y + a_cellH + 14);
        cairo_show_text(cr, label.c_str());
        if (!t.detail.empty()) {
            cairo_set_source_rgb(cr, 0.6, 0.75, 0.75);
            cairo_move_to(cr, x, y + a_cellH + 27);
            cairo_show_text(cr, t.detail.c_str());
        }
    }
    fs::create_directories(a_file.parent_path());
    cairo_surface_write_to_png(canvas.surface(), a_file.c_str());
}

// Tiles keep the order of the XML. A file that does not load or has no TextureAtlas root gives an
// empty list.
std::vector<PreviewTile> atlasTiles(const fs::path& a_xml) {
    pugi::xml_document doc;
    if (!doc.load_file(a_xml.c_str())) return {};
    auto root = doc.child("TextureAtlas");
    if (!root) return {};
    const Image sheet = readPng(a_xml.parent_path() / root.attribute("imagePath").as_string());
    std::vector<PreviewTile> tiles;
    for (auto s : root.children("SubTexture")) {
        const Rect r{s.attribute("x").as_int(), s.attribute("y").as_int(), s.attribute("width").as_int(),
                     s.attribute("height").as_int()};
        PreviewTile t;
        t.label = s.attribute("name").as_string();
        t.image = sheet.crop(r);
        t.detail = std::to_string(r.width) + " x " + std::to_string(r.height);
        // Only a piece with a frame gets the second size, the one before trimming, as in "90 x 40
        // (100 x 50)".
        if (s.attribute("frameWidth"))
            t.detail += "  (" + std::to_string(s.attribute("frameWidth").as_int()) + " x " +
                        std::to_string(s.attribute("frameHeight").as_int()) + ")";
        tiles.push_back(std::move(t));
    }
    return tiles;
}

// Returns 0 on success and 1 on failure, not the number of sheets; that goes to stderr.
int writePreview(const fs::path& a_package, const fs::path& a_out, const fs::path& a_shots) {
    if (!fs::is_directory(a_package)) {
        std::fprintf(stderr, "artgen: no package at %s\n", a_package.c_str());
        return 1;
    }
    fs::create_directories(a_out);
    std::vector<fs::path> atlases;
    for (const auto& entry : fs::recursive_directory_iterator(a_package)) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document doc;
        // Each XML is parsed to look at its root, since font and scene files share the extension.
        if (doc.load_file(entry.path().c_str()) && doc.child("TextureAtlas")) atlases.push_back(entry.path());
    }
    // Directory iteration has no set order, so sorting keeps the order of work the same between
    // runs.
    std::sort(atlases.begin(), atlases.end());
    int written = 0;
    try {
        for (const auto& xml : atlases) {
            const std::string rel = fs::relative(xml, a_package).replace_extension().string();
            std::string file = rel;
            // Flattens the path so that every sheet lands directly in a_out: gui/gui.xml becomes
            // atlas_gui_gui.png.
            std::replace(file.begin(), file.end(), '/', '_');
            std::vector<PreviewTile> tiles = atlasTiles(xml);
            writeContactSheet(rel, tiles, a_out / ("atlas_" + file + ".png"), 160);
            ++written;
            // The large pictures once more at a size where their detail shows.
            std::vector<PreviewTile> large;
            // The longer side decides. A picture of 250 is shown at 0.64 in the 160 cells above
            // but at full size in the 720 cells here.
            for (const auto& t : tiles)
                if (std::max(t.image.width(), t.image.height()) >= 250) large.push_back(t);
            if (!large.empty()) {
                writeContactSheet(rel + " (large pictures)", large, a_out / ("atlas_" + file + "_large.png"), 720);
                ++written;
            }
        }
        written += writeExtraPreviews(a_package, a_out);
        // Screenshots are optional; an empty path leaves their sheets out.
        if (!a_shots.empty()) written += writeShotSheets(a_package, a_shots, a_out);
    } catch (const std::exception& e) {
        // Sheets written before the exception stay on disk.
        std::fprintf(stderr, "artgen: preview failed: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "artgen: %d contact sheets written into %s\n", written, a_out.c_str());
    return 0;
}

} // namespace artgen
