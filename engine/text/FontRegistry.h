#pragma once
// Every font a text field can name: vector families (a regular and a bold face under one family
// name) and bitmap fonts (under the name of their page texture).
#include "engine/text/BitmapFont.h"
#include "engine/text/VectorFont.h"

#include <functional>
#include <string>

namespace engine::text {

/// Process-wide font table. Looking up a name nobody registered logs one line (once per name) and
/// answers the default face, so a text never disappears because of a typo in a font name.
class FontRegistry {
public:
    /// Registers the face in a font file as the regular or bold face of `family`. Returns false
    /// (after one log line) when the file is not a usable font.
    static bool registerVectorFont(const std::string& family, const std::string& path, bool bold = false);
    static void registerVectorFont(const std::string& family, std::shared_ptr<VectorFont> face, bool bold = false);
    /// Registers every face listed in a font manifest (`<fonts><font family weight file/>…`, files
    /// relative to the manifest's folder; weight "bold" makes the bold face). Returns how many faces
    /// were registered; a missing or malformed manifest, or a face that will not load, logs one line.
    static int registerFontManifest(const std::string& manifestPath);
    /// Registers a bitmap font under its own name (its page texture's name).
    static void registerBitmapFont(std::shared_ptr<BitmapFont> font);
    /// Parses BMFont XML and registers the font with its page textures, found by name through
    /// `textureByName` (the asset store). Malformed XML or a page texture the store lacks logs one
    /// line and registers nothing (text fields then fall back to the default face). `source` names
    /// the file in log lines.
    static std::shared_ptr<BitmapFont>
    registerBitmapFont(const std::string& xml,
                       const std::function<std::shared_ptr<engine::Texture>(const std::string&)>& textureByName,
                       const std::string& source = "bitmap font");
    static void unregister(const std::string& name);

    /// The face for a name, or nullptr when nothing is registered under it. A bold request answers
    /// the family's bold face, or a thickened regular face when the family has none; bitmap fonts
    /// have no bold variant.
    static std::shared_ptr<Font> find(const std::string& name, bool bold = false);
    /// Like find, but falls back to the default face (logging the unknown name once).
    static std::shared_ptr<Font> resolve(const std::string& name, bool bold = false);

    /// The family used when a text field names an unknown font (first registered family until set).
    static void setDefaultFamily(const std::string& family);
    static std::string defaultFamily();

    static bool isRegistered(const std::string& name);
    /// Forgets every font (tests start clean).
    static void reset();
};

} // namespace engine::text
