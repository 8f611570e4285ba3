#pragma once
// The table's collision shapes: the sets "table" (walls, arch, lanes, floors, cauldrons, house
// walls and pins), "closed" (the house's back wall) and "clips" (the two one-way gates), read from
// the data file that the table art is drawn from too.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

class b2Body;

class ImportedPolygons {
public:
    struct Circle {
        engine::Point centre;
        float radius = 0;
    };
    struct ShapeSet {
        std::vector<std::vector<engine::Point>> polygons;
        std::vector<Circle> circles;
    };

    /// The shapes' file inside the package.
    static constexpr const char* FILE = "pachinko/pachinko_shapes.xml";

    /// Adds the named set's shapes to `body` (table coordinates relative to the body, whose origin
    /// is the table's top-left corner). Any other name adds nothing. Reads the file on first use.
    static void buildPolygon(b2Body* body, const std::string& name);

    /// Parses the shapes from XML text; false (and one log line) when it cannot be read.
    static bool load(const std::string& a_xml);
    /// Reads the package's file unless shapes are loaded; false (and one log line) when it fails.
    static bool ensureLoaded();
    static const ShapeSet* set(const std::string& name);
    static void reset() { _sets.clear(); }

private:
    static inline std::map<std::string, ShapeSet> _sets;
};
