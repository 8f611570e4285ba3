#include "scenes/Snow.h"

#include <sstream>

namespace artgen::scenes {

std::string snowConfig() {
    std::ostringstream x;
    auto v = [&](const char* name, double value) { x << "  <" << name << " value=\"" << value << "\"/>\n"; };
    auto c = [&](const char* name, double r, double g, double b, double a) {
        x << "  <" << name << " red=\"" << r << "\" green=\"" << g << "\" blue=\"" << b << "\" alpha=\"" << a
          << "\"/>\n";
    };
    x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<particleEmitterConfig>\n";
    x << "  <texture name=\"particle.png\"/>\n";
    // Just above the top edge, centred on a 728-wide picture; the game moves and widens the emitter.
    x << "  <sourcePosition x=\"364\" y=\"-12\"/>\n";
    x << "  <sourcePositionVariance x=\"364\" y=\"6\"/>\n";
    v("emitterType", 0);
    v("maxParticles", 170);
    // Slow enough to read as snow, long-lived enough to cross the whole picture.
    v("particleLifeSpan", 15);
    v("particleLifespanVariance", 3);
    v("duration", -1);
    v("angle", 90);
    v("angleVariance", 18);
    v("speed", 52);
    v("speedVariance", 18);
    x << "  <gravity x=\"5\" y=\"7\"/>\n";
    v("radialAcceleration", 0);
    v("radialAccelVariance", 0);
    // The sideways sway of each flake.
    v("tangentialAcceleration", 0);
    v("tangentialAccelVariance", 9);
    v("startParticleSize", 11);
    v("startParticleSizeVariance", 6);
    v("finishParticleSize", 9);
    v("FinishParticleSizeVariance", 5);
    v("rotationStart", 0);
    v("rotationStartVariance", 180);
    v("rotationEnd", 0);
    v("rotationEndVariance", 180);
    c("startColor", 1, 1, 1, 0.9);
    c("startColorVariance", 0, 0, 0, 0.1);
    c("finishColor", 0.94, 0.97, 1, 0.7);
    c("finishColorVariance", 0, 0, 0, 0.15);
    v("blendFuncSource", 1);
    v("blendFuncDestination", 771);
    x << "</particleEmitterConfig>\n";
    return x.str();
}

} // namespace artgen::scenes
