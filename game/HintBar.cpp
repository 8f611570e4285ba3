/*
 * Builds a soft white vertical beam with sparks that keep rising through it. The constructor makes
 * the sparks and three strips, then puts a ticker on the root clock, which drives
 * advanceParticles. The ticker holds a plain pointer to the bar, so dispose or the destructor has
 * to take it off the clock while the bar still exists.
 */
#include "HintBar.h"

#include <cmath>
#include <stdexcept>

#include "Globals.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Random.h"

namespace {

// Advances a bar through a plain pointer: the bar takes the ticker off the clock before it goes.
class Ticker : public engine::Animatable {
public:
    explicit Ticker(HintBar* a_bar) : bar(a_bar) {}
    void advanceTime(double seconds) override {
        if (bar) bar->advanceParticles(seconds);
    }
    HintBar* bar;
};

// Throws with the texture's name, also when the asset store itself is not set, so a bar needs the
// shared assets loaded first.
engine::TexturePtr sharedTexture(const char* a_name) {
    engine::TexturePtr texture = Globals::assets ? Globals::assets->getTexture(a_name) : nullptr;
    if (!texture)
        throw std::invalid_argument(std::string("Texture cannot be null: no texture \"") + a_name +
                                    "\" in the shared asset store");
    return texture;
}

} // namespace

HintBar::HintBar(int a_height) : _height(static_cast<float>(a_height)) {
    setName("hintbar");
    const float h = _height;

    // The outer strips fade between 0 and 0.8 and meet the middle one at its own alpha, so the
    // brightness does not jump at x 100 or 250. Together they span 350 units.
    auto left = std::make_shared<engine::Quad>(100, h, 0xFFFFFF);
    left->setVertexAlpha(engine::Quad::TOP_LEFT, 0);
    left->setVertexAlpha(engine::Quad::BOTTOM_LEFT, 0);
    left->setVertexAlpha(engine::Quad::TOP_RIGHT, 0.8f);
    left->setVertexAlpha(engine::Quad::BOTTOM_RIGHT, 0.8f);
    auto middle = std::make_shared<engine::Quad>(150, h, 0xFFFFFF);
    middle->setAlpha(0.8f);
    middle->setX(100);
    auto right = std::make_shared<engine::Quad>(100, h, 0xFFFFFF);
    right->setVertexAlpha(engine::Quad::TOP_LEFT, 0.8f);
    right->setVertexAlpha(engine::Quad::BOTTOM_LEFT, 0.8f);
    right->setVertexAlpha(engine::Quad::TOP_RIGHT, 0);
    right->setVertexAlpha(engine::Quad::BOTTOM_RIGHT, 0);
    right->setX(250);

    auto fire = sharedTexture("fire");
    auto glitter = sharedTexture("particle");
    _particles.reserve(PARTICLE_COUNT);
    for (int i = 0; i < PARTICLE_COUNT; ++i) {
        const bool isGlitter = engine::randomUnit() < 0.2;
        Particle p;
        p.image = std::make_shared<engine::Image>(isGlitter ? glitter : fire);
        // Centred, so scaling and turning happen around the spark's middle.
        p.image->setPivot(p.image->quadWidth() / 2, p.image->quadHeight() / 2);
        p.image->setTouchable(false);
        // Starts within the middle strip, 100 to 250; the sway below adds at most 10 to either
        // side.
        p.baseX = static_cast<float>(100 + engine::randomUnit() * 150);
        const float y = static_cast<float>(engine::randomUnit() * h);
        if (isGlitter) {
            p.image->setScale(static_cast<float>(6 * engine::randomUnit()));
            p.speed = static_cast<float>(400 + engine::randomUnit() * 800);
        } else {
            p.image->setScale(static_cast<float>(1 + engine::randomUnit()));
            p.image->setRotation(static_cast<float>(engine::randomUnit() * 2 * engine::PI));
            p.image->setAlpha(static_cast<float>(0.4 + engine::randomUnit() * 0.5));
            p.speed = static_cast<float>(300 + engine::randomUnit() * 300);
        }
        p.image->setPosition(p.baseX + std::cos(y * 0.01f) * 10, y);
        addChild(p.image);
        _particles.push_back(std::move(p));
    }
    addChild(left);
    addChild(middle);
    addChild(right);

    // Last in the constructor: if a texture is missing, the exception leaves before any ticker
    // points to this bar.
    _clockId = engine::rootClock().addOwned(std::make_shared<Ticker>(this));
}

HintBar::~HintBar() {
    if (_clockId) engine::rootClock().removeByID(_clockId);
}

void HintBar::advanceParticles(double a_seconds) {
    for (auto& p : _particles) {
        float y = p.image->y();
        const float x = p.baseX + std::cos(y * 0.01f) * 10;
        // A spark of speed 400 climbs 20 units in 0.05 s. With a bar height of 800, one that
        // reaches -104 comes back at 896.
        y -= static_cast<float>(a_seconds) * p.speed;
        // Out at the top: back in below the bar, so the beam never runs dry.
        if (y < -100) y += _height + 200;
        p.image->setPosition(x, y);
    }
}

void HintBar::dispose() {
    if (_clockId) {
        engine::rootClock().removeByID(_clockId);
        // Cleared so that the destructor, or a second dispose, does not remove the id again.
        _clockId = 0;
    }
    engine::Sprite::dispose();
}
