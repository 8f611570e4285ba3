/*
 * Keeps one process-wide table of vector families and bitmap fonts, filled by the register
 * functions and read through `find` and `resolve`. `find` gives an exact answer or null, while
 * `resolve` builds on it and works through the default family, the other families and finally the
 * bitmap fonts. Registering a name also clears it from the set of names already reported missing,
 * so it can be logged again if it later goes away.
 */
#include "engine/text/FontRegistry.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <pugixml.hpp>

#include <map>
#include <set>

namespace engine::text {

namespace {
// Either face may be null, since each is registered separately. The thickened face is a cache made
// from `regular` on the first bold request that finds no real bold face.
struct Family {
    std::shared_ptr<VectorFont> regular;
    std::shared_ptr<VectorFont> bold;
    std::shared_ptr<VectorFont> synthesizedBold;
};
struct Registry {
    std::map<std::string, Family> families;
    std::map<std::string, std::shared_ptr<BitmapFont>> bitmaps;
    std::string defaultFamily;
    std::set<std::string> reportedMissing;
};
Registry& reg() {
    // Being local to the function, the table is built on first use, so fonts may be registered
    // even while other statics are still being set up.
    static Registry r;
    return r;
}
} // namespace

bool FontRegistry::registerVectorFont(const std::string& family, const std::string& path, bool bold) {
    auto face = VectorFont::fromFile(family, path);
    if (!face) return false;
    registerVectorFont(family, std::move(face), bold);
    return true;
}

void FontRegistry::registerVectorFont(const std::string& family, std::shared_ptr<VectorFont> face, bool bold) {
    if (!face) return;
    Family& f = reg().families[family];
    if (bold) {
        f.bold = std::move(face);
    } else {
        f.regular = std::move(face);
        // The cached bold was made from the face just replaced; keeping it would show the old
        // design for bold text.
        f.synthesizedBold.reset();
    }
    // The first family registered becomes the default and stays so until `setDefaultFamily` or
    // `reset`.
    if (reg().defaultFamily.empty()) reg().defaultFamily = family;
    reg().reportedMissing.erase(family);
}

int FontRegistry::registerFontManifest(const std::string& manifestPath) {
    pugi::xml_document doc;
    if (!doc.load_file(manifestPath.c_str()) || !doc.child("fonts")) {
        engine::log("Font Error - Font list " + manifestPath + " could not be read.");
        return 0;
    }
    const auto slash = manifestPath.find_last_of('/');
    // The slash is kept, so "fonts/list.xml" gives "fonts/" and file names can be appended
    // directly. Without a slash the folder is empty and the files resolve against the working
    // directory.
    const std::string folder = slash == std::string::npos ? std::string() : manifestPath.substr(0, slash + 1);
    int count = 0;
    for (pugi::xml_node f : doc.child("fonts").children("font")) {
        const std::string family = f.attribute("family").as_string();
        const std::string file = f.attribute("file").as_string();
        if (family.empty() || file.empty()) {
            engine::log("Font Error - Font list " + manifestPath + " has an entry without family or file.");
            continue;
        }
        const bool bold = std::string(f.attribute("weight").as_string()) == "bold";
        if (registerVectorFont(family, folder + file, bold)) ++count;
    }
    return count;
}

void FontRegistry::registerBitmapFont(std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    reg().reportedMissing.erase(font->name());
    reg().bitmaps[font->name()] = std::move(font);
}

std::shared_ptr<BitmapFont> FontRegistry::registerBitmapFont(
    const std::string& xml, const std::function<std::shared_ptr<engine::Texture>(const std::string&)>& textureByName,
    const std::string& source) {
    auto font = BitmapFont::parse(xml);
    if (!font) return nullptr;
    for (std::size_t i = 0; i < font->pageCount(); ++i) {
        GlyphPage& page = font->page(i);
        page.texture = textureByName ? textureByName(page.textureName) : nullptr;
        if (!page.texture) {
            engine::log("Font Error - Bitmap font " + source + " needs the texture " + page.textureName +
                        ", which is not loaded.");
            // Leaving before the registration below keeps a font with only some of its textures
            // out of the table.
            return nullptr;
        }
    }
    registerBitmapFont(font);
    return font;
}

void FontRegistry::unregister(const std::string& name) {
    reg().families.erase(name);
    // Only the table's references go; a text holding the font keeps it alive. The default family
    // name is not cleared, and `resolve` copes by moving on when that name finds nothing.
    reg().bitmaps.erase(name);
}

std::shared_ptr<Font> FontRegistry::find(const std::string& name, bool bold) {
    Registry& r = reg();
    // Bitmap fonts come first, so one sharing its name with a vector family hides that family, and
    // the bold request is ignored.
    if (auto b = r.bitmaps.find(name); b != r.bitmaps.end()) return b->second;
    auto it = r.families.find(name);
    if (it == r.families.end()) return nullptr;
    Family& f = it->second;
    if (bold) {
        if (f.bold) return f.bold;
        if (f.regular) {
            if (!f.synthesizedBold) f.synthesizedBold = f.regular->synthesizedBold();
            return f.synthesizedBold;
        }
        return nullptr;
    }
    if (f.regular) return f.regular;
    // A family with only a bold face answers regular requests with it; if neither face exists this
    // is null.
    return f.bold;
}

std::shared_ptr<Font> FontRegistry::resolve(const std::string& name, bool bold) {
    if (auto f = find(name, bold)) return f;
    Registry& r = reg();
    // The insertion succeeds only the first time a name is seen, which limits the log to one line
    // per name.
    if (r.reportedMissing.insert(name).second) {
        engine::log("TextField Error - Font " + name + " is not registered, using " +
                    (r.defaultFamily.empty() ? std::string("nothing") : r.defaultFamily) + " instead.");
    }
    if (!r.defaultFamily.empty()) {
        if (auto f = find(r.defaultFamily, bold)) return f;
    }
    // Families are tried in alphabetical order. `find` may fill in a thickened face during the
    // loop but never adds a family, so the iteration stays valid.
    for (auto& [n, fam] : r.families) {
        if (auto f = find(n, bold)) return f;
    }
    if (!r.bitmaps.empty()) return r.bitmaps.begin()->second;
    return nullptr;
}

void FontRegistry::setDefaultFamily(const std::string& family) { reg().defaultFamily = family; }
std::string FontRegistry::defaultFamily() { return reg().defaultFamily; }

bool FontRegistry::isRegistered(const std::string& name) {
    return reg().bitmaps.count(name) != 0 || reg().families.count(name) != 0;
}

void FontRegistry::reset() { reg() = Registry{}; }

} // namespace engine::text
