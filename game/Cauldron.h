#pragma once
// The Cauldron of Wisdom: rises from the bottom of the screen over a darkened level, shows its name,
// shakes, lets a beam of light out of its mouth and slides away to the left; then it removes itself
// and calls back (the level starts the sweep across the panels). Four seconds on the shared clock.
#include <functional>
#include <memory>

#include "HintBar.h"
#include "engine/animation/Juggler.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/TextField.h"

class Cauldron : public engine::Sprite {
public:
    /// False from the moment a cauldron is made until the level says the hint is over.
    static inline bool available = true;

    static constexpr double DURATION = 4.0;

    /// The sequence starts when the cauldron is added to the scene.
    explicit Cauldron(std::function<void()> a_callback = {});
    ~Cauldron() override;

    const engine::QuadPtr& fade() const { return _fade; }
    const engine::ImagePtr& back() const { return _back; }
    const engine::ImagePtr& front() const { return _cauldron; }
    const HintBarPtr& beam() const { return _beam; }
    const engine::QuadPtr& beamMask() const { return _beamMask; }
    const engine::TextFieldPtr& caption() const { return _caption; }

    /// One frame of the shake (while it runs); called by the shared clock.
    void shakeStep();

    void dispose() override;

private:
    void begin();
    void release();
    void finish();
    void stopShaking();

    std::function<void()> _callback;
    engine::QuadPtr _fade;
    engine::ImagePtr _back;
    engine::ImagePtr _cauldron;
    HintBarPtr _beam;
    engine::QuadPtr _beamMask;
    engine::TextFieldPtr _caption;
    engine::Juggler::Id _shakeId = 0;
    bool _started = false;
    bool _finished = false;
};

using CauldronPtr = std::shared_ptr<Cauldron>;
