#include "ImportedPolygons.h"

#include <box2d/box2d.h>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <pugixml.hpp>
#include <sstream>

#include "PhysicsScale.h"
#include "engine/core/Log.h"
#include "engine/runtime/Files.h"

namespace {

// Table coordinates lie within a few thousand units; anything far outside is a damaged file, and
// keeping it out also keeps every product below within float range.
constexpr float COORDINATE_LIMIT = 100000.0f;
// Smallest polygon the solver is given, in square metres: far above the area at which it gives up
// (its float epsilon), far below the smallest shape of the table (a pin's bevel).
constexpr float MIN_AREA = 1e-4f;

// A whole number or decimal filling the whole text: "12", "-3.5", "1e2". Nothing else.
std::optional<float> coordinate(const std::string& a_text) {
    if (a_text.empty()) return std::nullopt;
    char* end = nullptr;
    const float v = std::strtof(a_text.c_str(), &end);
    if (end != a_text.c_str() + a_text.size() || !std::isfinite(v) || std::fabs(v) > COORDINATE_LIMIT)
        return std::nullopt;
    return v;
}

// Checks a polygon the way the solver will build it: points closer than half its slop are merged,
// the rest must all lie on their convex hull, in 3 to 8 corners with edges and area the solver
// accepts. Empty when it does, else why not.
std::string polygonProblem(const std::vector<engine::Point>& a_points) {
    if (a_points.size() < 3 || a_points.size() > b2_maxPolygonVertices)
        return std::to_string(a_points.size()) + " corners (3 to " + std::to_string(b2_maxPolygonVertices) +
               " allowed)";
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (const auto& p : a_points) {
        const b2Vec2 v = pachinko::toMetres(p);
        bool unique = true;
        for (int j = 0; j < n; ++j)
            if (b2DistanceSquared(v, ps[j]) < weld) unique = false;
        if (unique) ps[n++] = v;
    }
    if (n != static_cast<int>(a_points.size())) return "corners that lie on top of each other";
    // Strictly convex, one turning direction, no three corners in a line.
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 a = ps[i], b = ps[(i + 1) % n], c = ps[(i + 2) % n];
        const b2Vec2 e1 = b - a, e2 = c - b;
        const float cross = b2Cross(e1, e2);
        // Relative to the edges' lengths, so a long thin wall is judged by its shape, not its size.
        if (std::fabs(cross) <= 1e-4f * e1.Length() * e2.Length()) return "three corners in a line";
        const int s = cross > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return "a shape that is not convex";
        sign = s;
    }
    // A convex polygon turns once: the angles must add up to one full turn, not two.
    float turned = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2 e1 = ps[(i + 1) % n] - ps[i], e2 = ps[(i + 2) % n] - ps[(i + 1) % n];
        turned += std::atan2(b2Cross(e1, e2), b2Dot(e1, e2));
    }
    if (std::fabs(std::fabs(turned) - 2 * std::numbers::pi_v<float>) > 0.01f) return "a shape that crosses itself";
    float area = 0;
    for (int i = 1; i + 1 < n; ++i) area += 0.5f * b2Cross(ps[i] - ps[0], ps[i + 1] - ps[0]);
    if (std::fabs(area) < MIN_AREA) return "an area too small for the physics";
    return {};
}

} // namespace

bool ImportedPolygons::load(const std::string& a_xml) {
    const std::string bad = std::string("ImportedPolygons: the table's shapes file ") + FILE + " is damaged: ";
    pugi::xml_document doc;
    if (!doc.load_buffer(a_xml.data(), a_xml.size()) || !doc.child("shapes")) {
        engine::log(bad + "not readable shapes XML");
        return false;
    }
    std::map<std::string, ShapeSet> sets;
    for (auto setNode : doc.child("shapes").children("set")) {
        const std::string setName = setNode.attribute("name").as_string();
        ShapeSet& s = sets[setName];
        int index = 0;
        for (auto poly : setNode.children("polygon")) {
            ++index;
            const std::string where = "polygon " + std::to_string(index) + " of the set \"" + setName + "\" has ";
            std::vector<engine::Point> points;
            std::istringstream in(poly.attribute("points").as_string());
            std::string pair;
            while (in >> pair) {
                const auto comma = pair.find(',');
                const auto x = comma == std::string::npos ? std::nullopt : coordinate(pair.substr(0, comma));
                const auto y = comma == std::string::npos ? std::nullopt : coordinate(pair.substr(comma + 1));
                if (!x || !y) {
                    engine::log(bad + where + "the point \"" + pair + "\", which is not a pair of numbers");
                    return false;
                }
                points.push_back({*x, *y});
            }
            if (const std::string problem = polygonProblem(points); !problem.empty()) {
                engine::log(bad + where + problem);
                return false;
            }
            s.polygons.push_back(std::move(points));
        }
        index = 0;
        for (auto c : setNode.children("circle")) {
            ++index;
            const auto x = coordinate(c.attribute("x").as_string());
            const auto y = coordinate(c.attribute("y").as_string());
            const auto r = coordinate(c.attribute("radius").as_string());
            if (!x || !y || !r || pachinko::toMetres(*r) < b2_linearSlop) {
                engine::log(bad + "circle " + std::to_string(index) + " of the set \"" + setName +
                            "\" has no usable centre or radius");
                return false;
            }
            s.circles.push_back({{*x, *y}, *r});
        }
    }
    if (sets.empty()) {
        engine::log(bad + "it has no shape sets");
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
