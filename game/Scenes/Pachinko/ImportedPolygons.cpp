#include "ImportedPolygons.h"

#include <box2d/box2d.h>
#include <pugixml.hpp>
#include <cmath>
#include <sstream>

#include "PhysicsScale.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

bool ImportedPolygons::load(const std::string& a_xml) {
    pugi::xml_document doc;
    if (!doc.load_string(a_xml.c_str())) {
        engine::log("ImportedPolygons: the table's shapes cannot be read");
        return false;
    }
    std::map<std::string, ShapeSet> sets;
    for (auto setNode : doc.child("shapes").children("set")) {
        ShapeSet& s = sets[setNode.attribute("name").as_string()];
        for (auto poly : setNode.children("polygon")) {
            std::vector<engine::Point> points;
            std::istringstream in(poly.attribute("points").as_string());
            std::string pair;
            while (in >> pair) {
                auto comma = pair.find(',');
                if (comma == std::string::npos) continue;
                points.push_back({std::stof(pair.substr(0, comma)), std::stof(pair.substr(comma + 1))});
            }
            if (points.size() >= 3 && points.size() <= b2_maxPolygonVertices) s.polygons.push_back(std::move(points));
        }
        for (auto c : setNode.children("circle"))
            s.circles.push_back({{c.attribute("x").as_float(), c.attribute("y").as_float()}, c.attribute("radius").as_float()});
    }
    if (sets.empty()) {
        engine::log("ImportedPolygons: the table's shapes cannot be read");
        return false;
    }
    _sets = std::move(sets);
    return true;
}

bool ImportedPolygons::ensureLoaded() {
    if (!_sets.empty()) return true;
    auto text = engine::readPackageFile(FILE);
    if (!text) {
        engine::log(std::string("ImportedPolygons: missing ") + FILE);
        return false;
    }
    return load(*text);
}

const ImportedPolygons::ShapeSet* ImportedPolygons::set(const std::string& name) {
    auto it = _sets.find(name);
    return it == _sets.end() ? nullptr : &it->second;
}

void ImportedPolygons::buildPolygon(b2Body* body, const std::string& name) {
    if (!body || !ensureLoaded()) return;
    const ShapeSet* s = set(name);
    if (!s) return;
    for (const auto& points : s->polygons) {
        b2Vec2 v[b2_maxPolygonVertices];
        int n = 0;
        for (const auto& p : points) v[n++] = pachinko::toMetres(p);
        // The solver merges points closer than its slop and would turn a sliver into a stray box:
        // such a polygon is left out instead.
        float area = 0;
        for (int i = 0; i < n; ++i) area += b2Cross(v[i], v[(i + 1) % n]);
        if (std::abs(area) < 1e-5f) {
            engine::log("ImportedPolygons: a sliver of the set " + name + " is left out");
            continue;
        }
        b2PolygonShape shape;
        shape.Set(v, n);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = 0.2f;
        body->CreateFixture(&def);
    }
    for (const auto& c : s->circles) {
        b2CircleShape shape;
        shape.m_p = pachinko::toMetres(c.centre);
        shape.m_radius = pachinko::toMetres(c.radius);
        b2FixtureDef def;
        def.shape = &shape;
        def.friction = 0.2f;
        body->CreateFixture(&def);
    }
}
