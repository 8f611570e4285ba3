/*
 * Turns installed font files into the package's fonts in two ways. bakeBitmapFont draws a style
 * from bitmapFontStyles() glyph by glyph with shadow, outline and shaded face, packs the pictures
 * into one page and describes them in XML; it writes nothing itself but returns page and text.
 * cookVectorFonts copies other faces unchanged, lists them in fonts.xml and copies the licence
 * texts. Both paths and fontCredits read the same FontSource constants, so a changed face or
 * package name carries through to files, licences and credits.
 */
#include "fonts/Fonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "common/Atlas.h"
#include "common/Colour.h"

namespace artgen {

namespace {

const FontSource OPEN_SANS_REGULAR{"/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "fonts-open-sans",
                                   "Apache-2.0"};
const FontSource OPEN_SANS_BOLD{"/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", "fonts-open-sans",
                                "Apache-2.0"};
const FontSource ROBOTO_MEDIUM{"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf",
                               "fonts-roboto-unhinted", "Apache-2.0"};
// Shipped under its own file name but registered in fonts.xml as the family "Qokijo".
const FontSource ESSAYS{"/usr/share/fonts/truetype/essays1743/Essays1743.ttf", "fonts-essays1743",
                        "OFL-1.1 or LGPL-2.1"};
// This face and the two after it are not copied into the package as files here; they reach it as
// baked glyph pages.
const FontSource LECKERLI{"/usr/share/fonts/truetype/leckerli-one/LeckerliOne-Regular.ttf", "fonts-leckerli-one",
                          "OFL-1.1"};
const FontSource LOBSTER_TWO_BOLD{"/usr/share/fonts/opentype/lobstertwo/LobsterTwo-Bold.otf", "fonts-lobstertwo",
                                  "OFL-1.1"};
const FontSource REGGAE{"/usr/share/fonts/truetype/reggae/ReggaeOne-Regular.ttf", "fonts-reggae", "OFL-1.1"};
// Neither copied nor baked here. It is listed so that its licence text and credit line go into the
// package.
const FontSource NOTO_EMOJI{"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", "fonts-noto-color-emoji", "OFL-1.1"};

// The outline ink: a very dark teal, so captions sit in the interface palette.
constexpr Colour OUTLINE = Colour::hex(0x123434);

// Returns the code points to try, in the order in which they will appear in the XML. The full set
// is ASCII 32 to 126, Latin-1 160 to 255 and some typographic signs; the control codes 127 to 159
// are left out.
std::vector<uint32_t> glyphSet(bool a_digitsOnly) {
    std::vector<uint32_t> cps;
    if (a_digitsOnly) {
        for (uint32_t c : std::u32string(U" 0123456789+-x:.,/%#!?")) cps.push_back(c);
        return cps;
    }
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : std::u32string(U"‘’“”…–—€•")) cps.push_back(c);
    return cps;
}

// Ties the FreeType library to a scope. bakeBitmapFont makes its own, declared before the face, so
// the library outlives the face that was opened from it.
struct FtLibrary {
    FT_Library lib = nullptr;
    FtLibrary() { FT_Init_FreeType(&lib); }
    ~FtLibrary() { FT_Done_FreeType(lib); }
};

} // namespace

const std::vector<BitmapFontStyle>& bitmapFontStyles() {
    // Built on the first call from the constants above, which hold strings set up at program
    // start, so call this once main is running. Fields left to position: size, outline, shadow,
    // digitsOnly, widthScale.
    static const std::vector<BitmapFontStyle> styles = {
        {"font1", LOBSTER_TWO_BOLD, 84, 5.0, 3.0, false, 0.82},
        {"font2", LECKERLI, 64, 4.0, 2.5, false, 1.0},
        {"font3", REGGAE, 96, 5.5, 3.5, true, 1.0},
    };
    return styles;
}

// Works in three steps: draw and measure the glyphs while collecting their metrics, pack the page,
// then write the XML, which needs the packed positions.
BakedFont bakeBitmapFont(const CookContext& ctx, const BitmapFontStyle& a_style) {
    const std::string facePath = ctx.requireSystemFile(a_style.face.path, a_style.face.debianPackage).string();
    FtLibrary ft;
    FT_Face face = nullptr;
    // The lines below use face at once, so they rely on fail() not returning.
    if (FT_New_Face(ft.lib, facePath.c_str(), 0, &face) != 0) ctx.fail("cannot open the font " + facePath);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(a_style.size));
    cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);

    // Margin around the ink for outline, shadow offset and blur. font1 gets ceil(5 + 3 + 2) = 10
    // pixels, font2 gets ceil(8.5) = 9.
    const double pad = std::ceil(a_style.outline + a_style.shadow + 2);
    // Converts font design units to pixels: with 1000 units per em, size 84 gives 0.084.
    const double scale = static_cast<double>(a_style.size) / face->units_per_EM;
    const int ascent = static_cast<int>(std::lround(face->ascender * scale));
    // FreeType gives the descender as a negative number below the baseline, hence the sign change.
    const int descent = static_cast<int>(std::lround(-face->descender * scale));
    const int lineHeight = static_cast<int>(std::lround(face->height * scale));

    // Metrics of one glyph in whole pixels. Offsets place its picture relative to the pen and the
    // top of the line; a blank glyph has an advance but no picture in the page.
    struct Glyph {
        uint32_t cp;
        int xoffset, yoffset, advance;
        bool blank;
    };
    std::vector<Glyph> glyphs;
    Atlas page(AtlasOptions{1024, 2048, 2, 0, false});
    for (uint32_t cp : glyphSet(a_style.digitsOnly)) {
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // Index 0 means the face has no such glyph. The space passes even then, so the description
        // still has an entry for it.
        if (index == 0 && cp != 32) continue; // the face lacks it: the game shows nothing for it
        FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        // FreeType counts advances in 64ths of a pixel. The extra 1.2 outlines (6 pixels for
        // font1) make room for the stroke, yet are less than two full outlines, so neighbouring
        // outlines may overlap.
        const int advance =
            static_cast<int>(std::lround(face->glyph->advance.x / 64.0 * a_style.widthScale + a_style.outline * 1.2));

        // Measure the ink.
        Canvas probe(4, 4);
        // Extents don't depend on the canvas size, so a tiny one is enough to obtain a context.
        cairo_set_font_face(probe.cr(), cface);
        cairo_matrix_t fm;
        cairo_matrix_init_scale(&fm, a_style.size * a_style.widthScale, a_style.size);
        cairo_set_font_matrix(probe.cr(), &fm);
        cairo_glyph_t g{index, 0, 0};
        cairo_text_extents_t ext;
        cairo_glyph_extents(probe.cr(), &g, 1, &ext);
        if (ext.width <= 0 || ext.height <= 0 || cp == 32 || cp == 160) {
            glyphs.push_back({cp, 0, 0, advance, true});
            continue;
        }
        // Rounds outwards so that no ink is cut. With x_bearing 3.4, width 40 and pad 10, the box
        // runs from floor(-6.6) = -7 to ceil(53.4) = 54, so w is 61.
        const int x0 = static_cast<int>(std::floor(ext.x_bearing - pad));
        const int y0 = static_cast<int>(std::floor(ext.y_bearing - pad));
        const int w = static_cast<int>(std::ceil(ext.x_bearing + ext.width + pad)) - x0;
        const int h = static_cast<int>(std::ceil(ext.y_bearing + ext.height + pad)) - y0;

        // Leaves the glyph's outline as the current path, moved so that the box corner (x0, y0)
        // falls on canvas (0, 0). The caller strokes and fills it.
        auto drawGlyph = [&](cairo_t* cr, double dx, double dy) {
            cairo_set_font_face(cr, cface);
            cairo_set_font_matrix(cr, &fm);
            cairo_glyph_t gg{index, -x0 + dx, -y0 + dy};
            cairo_new_path(cr);
            cairo_glyph_path(cr, &gg, 1);
        };
        // Shadow: the outlined shape, offset down and softened.
        Canvas shadow(w, h);
        drawGlyph(shadow.cr(), a_style.shadow * 0.4, a_style.shadow);
        // A stroke is centred on the path, so double the width gives the wanted outline outside;
        // the inner half lies under the face.
        cairo_set_line_width(shadow.cr(), a_style.outline * 2);
        cairo_set_line_join(shadow.cr(), CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgba(shadow.cr(), 0, 0, 0, 0.45);
        cairo_stroke_preserve(shadow.cr());
        cairo_fill(shadow.cr());
        Canvas c(w, h);
        // The blur is applied before the glyph is drawn on top, so the outline and face stay
        // sharp.
        c.drawImage(shadow.image().blurred(1.5), 0, 0);
        cairo_t* cr = c.cr();
        drawGlyph(cr, 0, 0);
        cairo_set_line_width(cr, a_style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        OUTLINE.use(cr);
        cairo_stroke_preserve(cr);
        // White face with a faint cool shade towards the bottom, so large captions look rounded.
        cairo_pattern_t* fill = cairo_pattern_create_linear(0, -y0 - ascent, 0, -y0 + descent * 0.5);
        // The gradient runs from the ascent to half the descent, measured from the baseline at
        // canvas row -y0, so letters of different heights shade alike.
        cairo_pattern_add_color_stop_rgb(fill, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(fill, 0.6, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(fill, 1, 0.86, 0.93, 0.95);
        cairo_set_source(cr, fill);
        cairo_fill(cr);
        cairo_pattern_destroy(fill);

        page.add(std::to_string(cp), c.image());
        // y0 counts from the baseline and yoffset from the top of the line: y0 = -70 with ascent
        // 80 gives 10.
        glyphs.push_back({cp, x0, y0 + ascent, advance, false});
    }
    // Packing comes after the last add and before find() and sheet() are used below.
    page.pack();

    std::ostringstream x;
    // The outline attribute is cut to a whole number, so font3's 5.5 is written as 5. The page
    // file name follows the style name plus "_0".
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n"
      << "  <info face=\"" << face->family_name << "\" size=\"" << a_style.size
      << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" "
         "padding=\"0,0,0,0\" spacing=\"2,2\" outline=\""
      << static_cast<int>(a_style.outline) << "\"/>\n"
      << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << ascent << "\" scaleW=\"" << page.sheet().width()
      << "\" scaleH=\"" << page.sheet().height() << "\" pages=\"1\" packed=\"0\"/>\n"
      << "  <pages>\n    <page id=\"0\" file=\"" << a_style.name << "_0.png\"/>\n  </pages>\n"
      << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const Glyph& g : glyphs) {
        Rect r{};
        // The lookup is not checked: non-blank glyphs were added above under this same decimal
        // name. Blank ones keep the zero rectangle.
        if (!g.blank) r = page.find(std::to_string(g.cp))->rect;
        x << "    <char id=\"" << g.cp << "\" x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.width
          << "\" height=\"" << r.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
          << "\" xadvance=\"" << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    x << "  </chars>\n";
    // Pair kerning from the face's kerning table, where it has one.
    std::vector<std::string> kerns;
    if (FT_HAS_KERNING(face)) {
        for (const Glyph& a : glyphs) {
            if (a.cp > 126) continue;
            for (const Glyph& b : glyphs) {
                if (b.cp > 126) continue;
                FT_Vector k;
                // Unscaled kerning is in design units and independent of the face's current pixel
                // size. At 0.084 and width scale 0.82, -50 becomes -3.44 and is written as -3; -5
                // rounds to 0 and is dropped.
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.cp), FT_Get_Char_Index(face, b.cp),
                                   FT_KERNING_UNSCALED, &k) == 0 &&
                    k.x != 0) {
                    const int amount = static_cast<int>(std::lround(k.x * scale * a_style.widthScale));
                    if (amount != 0)
                        kerns.push_back("    <kerning first=\"" + std::to_string(a.cp) + "\" second=\"" +
                                        std::to_string(b.cp) + "\" amount=\"" + std::to_string(amount) + "\"/>\n");
                }
            }
        }
    }
    // The count precedes the entries, which is why the pairs were collected first.
    x << "  <kernings count=\"" << kerns.size() << "\">\n";
    for (const auto& k : kerns) x << k;
    x << "  </kernings>\n</font>\n";

    // The cairo face refers to the FreeType face, so it is released first.
    cairo_font_face_destroy(cface);
    FT_Done_Face(face);
    return {a_style.name, page.sheet(), x.str()};
}

// A family listed in shipped needs its package in the licence list below as well.
void cookVectorFonts(const CookContext& ctx) {
    struct Shipped {
        const FontSource* source;
        const char* file;
        const char* family;
        const char* weight;
    };
    const Shipped shipped[] = {
        {&OPEN_SANS_REGULAR, "OpenSans-Regular.ttf", "OpenSans", "regular"},
        {&OPEN_SANS_BOLD, "OpenSans-Bold.ttf", "OpenSans", "bold"},
        {&ROBOTO_MEDIUM, "Roboto-Medium.ttf", "Roboto", "medium"},
        {&ESSAYS, "Essays1743.ttf", "Qokijo", "regular"},
    };
    std::ostringstream x;
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fonts>\n";
    for (const auto& s : shipped) {
        ctx.copyFile(ctx.requireSystemFile(s.source->path, s.source->debianPackage), std::string("fonts/") + s.file);
        x << "  <font family=\"" << s.family << "\" weight=\"" << s.weight << "\" file=\"" << s.file << "\"/>\n";
    }
    x << "</fonts>\n";
    ctx.writeText("fonts/fonts.xml", x.str());
    // Licences: the Debian copyright file of every font package the package draws on.
    std::map<std::string, std::string> packages;
    // Keyed by package, so one that supplies several faces yields a single licence file; the bold
    // Open Sans shares the regular one's entry.
    for (const FontSource* f :
         {&OPEN_SANS_REGULAR, &ROBOTO_MEDIUM, &ESSAYS, &LECKERLI, &LOBSTER_TWO_BOLD, &REGGAE, &NOTO_EMOJI})
        packages[f->debianPackage] = f->licence;
    for (const auto& [pkg, licence] : packages) {
        const std::string copyright = "/usr/share/doc/" + pkg + "/copyright";
        ctx.copyFile(ctx.requireSystemFile(copyright, pkg), "fonts/LICENSE-" + pkg + ".txt");
    }
}

// The licence file names must match those written by cookVectorFonts. Bitmap styles are credited
// from bitmapFontStyles(), so a new style gets its line without a change here.
std::string fontCredits() {
    std::ostringstream s;
    auto line = [&](const std::string& what, const FontSource& f) {
        s << "- " << what << ": " << f.path.substr(f.path.find_last_of('/') + 1) << ", " << f.licence
          << ", Debian package " << f.debianPackage << " (licence: fonts/LICENSE-" << f.debianPackage << ".txt)\n";
    };
    line("\"OpenSans\" regular (fonts/OpenSans-Regular.ttf)", OPEN_SANS_REGULAR);
    line("\"OpenSans\" bold (fonts/OpenSans-Bold.ttf)", OPEN_SANS_BOLD);
    line("\"Roboto\" medium (fonts/Roboto-Medium.ttf)", ROBOTO_MEDIUM);
    line("\"Qokijo\", the scroll face (fonts/Essays1743.ttf)", ESSAYS);
    for (const auto& st : bitmapFontStyles()) line("bitmap font gui/" + st.name + ".xml, baked from", st.face);
    line("colour item pictures of the scenes, rendered from", NOTO_EMOJI);
    return s.str();
}

} // namespace artgen
