#pragma once
// The hint's beam of light: a soft-edged white band (bright in the middle, fading to nothing at both
// sides) with fire and glitter rising through it. It runs on the root clock, so its particles keep
// rising while the level is paused.
#include <memory>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"

class HintBar : public engine::Sprite {
public:
    static constexpr float barWidth = 350;
    static constexpr int PARTICLE_COUNT = 50;

    /// A beam `a_height` units high; its particles start moving at once.
    explicit HintBar(int a_height);
    ~HintBar() override;

    /// Moves every particle by `a_seconds` (the root clock calls this every frame).
    void advanceParticles(double a_seconds);

    struct Particle {
        engine::ImagePtr image;
        float baseX = 0;
        float speed = 0;
    };
    const std::vector<Particle>& particles() const { return _particles; }
    float barHeight() const { return _height; }

    /// Takes the bar off the root clock and releases it.
    void dispose() override;

private:
    float _height;
    std::vector<Particle> _particles;
    engine::Juggler::Id _clockId = 0;
};

using HintBarPtr = std::shared_ptr<HintBar>;
