/*
 * Hands out one constant XML text with the emitter settings for falling snow; nothing here parses
 * it or makes particles.
 */
#include "Snowfall.h"

// The string is built on the first call, and later calls return a reference to the same object. A
// variance spreads to both sides of its value: x 364 with variance 364 covers 0 to 728, speed 70
// with 25 gives 45 to 95, and starting alpha 0.85 with 0.15 gives 0.70 to 1.00. To fit another
// width, change x and its variance together.
const std::string& snowfallPex() {
    static const std::string pex = R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="particle.png"/>
  <sourcePosition x="364.00" y="-24.00"/>
  <sourcePositionVariance x="364.00" y="0.00"/>
  <speed value="70.00"/>
  <speedVariance value="25.00"/>
  <particleLifeSpan value="13.0000"/>
  <particleLifespanVariance value="2.0000"/>
  <angle value="90.00"/>
  <angleVariance value="12.00"/>
  <gravity x="4.00" y="6.00"/>
  <radialAcceleration value="0.00"/>
  <radialAccelVariance value="0.00"/>
  <tangentialAcceleration value="0.00"/>
  <tangentialAccelVariance value="6.00"/>
  <startColor red="1.00" green="1.00" blue="1.00" alpha="0.85"/>
  <startColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.15"/>
  <finishColor red="1.00" green="1.00" blue="1.00" alpha="0.45"/>
  <finishColorVariance red="0.00" green="0.00" blue="0.00" alpha="0.15"/>
  <maxParticles value="160"/>
  <startParticleSize value="14.00"/>
  <startParticleSizeVariance value="8.00"/>
  <finishParticleSize value="10.00"/>
  <FinishParticleSizeVariance value="4.00"/>
  <duration value="-1.00"/>
  <emitterType value="0"/>
  <maxRadius value="0.00"/>
  <maxRadiusVariance value="0.00"/>
  <minRadius value="0.00"/>
  <rotatePerSecond value="0.00"/>
  <rotatePerSecondVariance value="0.00"/>
  <blendFuncSource value="1"/>
  <blendFuncDestination value="1"/>
  <rotationStart value="0.00"/>
  <rotationStartVariance value="180.00"/>
  <rotationEnd value="0.00"/>
  <rotationEndVariance value="90.00"/>
</particleEmitterConfig>
)";
    return pex;
}
