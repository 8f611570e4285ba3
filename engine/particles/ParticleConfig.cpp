/*
 * Reads the emitter XML into a ParticleConfig. Small helpers look up an element without regard to
 * case and fall back to a default when it is absent or its number is not finite. parse empties the
 * result first, fills a local config, and copies it out only when the required checks have passed,
 * so callers see either a complete config or an empty emitter. fromFile only loads the text and
 * hands it to parse.
 */
#include "engine/particles/ParticleConfig.h"

#include "engine/core/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace engine::particles {

namespace {
// The file holds degrees and the config radians: 90 becomes about 1.5708. Every angle and angular
// speed read below needs this factor.
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;
constexpr float MAX_PARTICLES = 100000;

// Element names differ in case between tool versions ("FinishParticleSizeVariance"); match loosely.
pugi::xml_node child(pugi::xml_node root, const char* name) {
    // The first matching element wins if a name occurs twice.
    for (pugi::xml_node n : root.children()) {
        const char* a = n.name();
        const char* b = name;
        while (*a && *b &&
               std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b))) {
            ++a;
            ++b;
        }
        // Both names must end together, otherwise "speed" would also match "speedVariance".
        if (!*a && !*b) return n;
    }
    return {};
}

float value(pugi::xml_node root, const char* name, float fallback = 0) {
    pugi::xml_node n = child(root, name);
    if (!n) return fallback;
    // A missing attribute gives the fallback as well, so an element without a value counts as
    // absent.
    const float v = n.attribute("value").as_float(fallback);
    return std::isfinite(v) ? v : fallback;
}

void point(pugi::xml_node root, const char* name, float& x, float& y) {
    pugi::xml_node n = child(root, name);
    if (!n) return;
    // The present value serves as the default, so an element with only a y leaves x as it was.
    x = n.attribute("x").as_float(x);
    y = n.attribute("y").as_float(y);
    if (!std::isfinite(x)) x = 0;
    if (!std::isfinite(y)) y = 0;
}

void color(pugi::xml_node root, const char* name, ParticleColor& c) {
    pugi::xml_node n = child(root, name);
    if (!n) return;
    // Each channel stands alone: one that is missing or not finite keeps the colour's default, and
    // the others are still read.
    auto channel = [&n](const char* attr, float& out) {
        const float v = n.attribute(attr).as_float(out);
        if (std::isfinite(v)) out = v;
    };
    channel("red", c.r);
    channel("green", c.g);
    channel("blue", c.b);
    channel("alpha", c.a);
}

// A GL blend factor: a small whole number (0, 1 or one of the 0x300 constants); anything else falls
// back, so a damaged value never reaches the cast.
unsigned blendFactor(pugi::xml_node root, const char* name, unsigned fallback) {
    // The fallback passes through float unharmed, since whole numbers up to 0xFFFF are exact
    // there.
    const float v = value(root, name, static_cast<float>(fallback));
    if (v < 0 || v > 0xFFFF || v != std::floor(v)) return fallback;
    return static_cast<unsigned>(v);
}
} // namespace

bool ParticleConfig::fromFile(const std::string& path, ParticleConfig& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Gives the caller the same empty emitter as a failed parse, whatever the config held
        // before.
        out = ParticleConfig{};
        engine::log("ParticleSystem Error - Particle configuration " + path + " could not be read.");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), out);
}

bool ParticleConfig::parse(const std::string& xml, ParticleConfig& out) {
    // Done before any check, so each failing return below leaves an emitter that emits nothing.
    out = ParticleConfig{};
    pugi::xml_document doc;
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size());
    pugi::xml_node root = doc.child("particleEmitterConfig");
    // A maxParticles element is demanded besides the root, as without it the count would quietly
    // become 0.
    if (!ok || !root || !child(root, "maxParticles")) {
        engine::log("ParticleSystem Error - Particle configuration is not a valid particle emitter file.");
        return false;
    }
    ParticleConfig c;
    // Any number other than 1, and a missing element, selects gravity.
    c.emitterType = value(root, "emitterType") == 1 ? EmitterType::Radial : EmitterType::Gravity;
    // Checked as read: a count beyond int's range must not reach the cast.
    const float maxParticles = value(root, "maxParticles");
    // Written as a negated range test, so a value that compares false with everything would be
    // refused too.
    if (!(maxParticles >= 0 && maxParticles <= MAX_PARTICLES)) {
        engine::log("ParticleSystem Error - Particle configuration asks for " + std::to_string(maxParticles) +
                    " particles.");
        return false;
    }
    // A fraction is cut off: 12.7 gives 12.
    c.maxParticles = static_cast<int>(maxParticles);
    // A negative lifespan becomes 0, for which emissionRate returns 0 and nothing is emitted. The
    // variance may stay negative, as it is multiplied by a factor between -1 and 1.
    c.lifespan = std::max(0.0f, value(root, "particleLifeSpan"));
    c.lifespanVariance = value(root, "particleLifespanVariance");
    // A file without a duration gets -1, which the emitter treats as endless.
    c.duration = value(root, "duration", -1);
    point(root, "sourcePosition", c.emitterX, c.emitterY);
    point(root, "sourcePositionVariance", c.emitterXVariance, c.emitterYVariance);
    c.angle = value(root, "angle") * DEG;
    c.angleVariance = value(root, "angleVariance") * DEG;
    c.speed = value(root, "speed");
    c.speedVariance = value(root, "speedVariance");
    point(root, "gravity", c.gravityX, c.gravityY);
    c.radialAcceleration = value(root, "radialAcceleration");
    c.radialAccelerationVariance = value(root, "radialAccelVariance");
    c.tangentialAcceleration = value(root, "tangentialAcceleration");
    c.tangentialAccelerationVariance = value(root, "tangentialAccelVariance");
    c.maxRadius = value(root, "maxRadius");
    c.maxRadiusVariance = value(root, "maxRadiusVariance");
    c.minRadius = value(root, "minRadius");
    c.minRadiusVariance = value(root, "minRadiusVariance");
    c.rotatePerSecond = value(root, "rotatePerSecond") * DEG;
    c.rotatePerSecondVariance = value(root, "rotatePerSecondVariance") * DEG;
    c.startSize = value(root, "startParticleSize");
    c.startSizeVariance = value(root, "startParticleSizeVariance");
    c.endSize = value(root, "finishParticleSize");
    c.endSizeVariance = value(root, "finishParticleSizeVariance");
    c.startRotation = value(root, "rotationStart") * DEG;
    c.startRotationVariance = value(root, "rotationStartVariance") * DEG;
    c.endRotation = value(root, "rotationEnd") * DEG;
    c.endRotationVariance = value(root, "rotationEndVariance") * DEG;
    // The defaults differ: a missing colour stays opaque white, while a missing variance stays 0
    // in all channels.
    color(root, "startColor", c.startColor);
    color(root, "startColorVariance", c.startColorVariance);
    color(root, "finishColor", c.endColor);
    color(root, "finishColorVariance", c.endColorVariance);
    c.blendSource = blendFactor(root, "blendFuncSource", 1);
    c.blendDestination = blendFactor(root, "blendFuncDestination", 0x303);
    // A missing texture element is harmless here: pugixml's empty node yields an empty attribute,
    // and that yields an empty string.
    c.textureName = child(root, "texture").attribute("name").as_string();
    out = c;
    return true;
}

} // namespace engine::particles
