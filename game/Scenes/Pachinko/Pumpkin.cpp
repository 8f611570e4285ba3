/*
 * Drives a walking obstacle as a kinematic physics circle with an optional animated picture. The
 * body holds the true position, in metres; callers see stage units, and sync copies the body's
 * place to the picture. The world's steps carry the body along, move turns it at the ends of its
 * range, and center stops it.
 */
#include "Pumpkin.h"

#include <box2d/box2d.h>

#include "Main.h"
#include "Pachinko.h"
#include "PhysicsScale.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/FrameLists.h"

// Pachinko::tableX is read once here, so it must be set beforehand: a tableX of 100 fixes the
// centre at 633.
Pumpkin::Pumpkin(b2World& a_world, engine::DisplayObjectContainer& a_container)
    : _world(a_world), _centerX(Pachinko::tableX + 533) {
    b2BodyDef def;
    // A kinematic body keeps its set velocity, so ball hits can't push it.
    def.type = b2_kinematicBody;
    def.position = pachinko::toMetres(engine::Point{_centerX, START_Y});
    pumpkinBody = a_world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = pachinko::toMetres(RADIUS);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 0.2f;
    pumpkinBody->CreateFixture(&fixture);
    pumpkinBody->SetLinearVelocity(b2Vec2(-pachinko::toMetres(SPEED), 0));

    if (Pachinko::assets) {
        auto frames = Pachinko::assets->getTextures("WalkingPumpkin/pumpkin");
        if (!frames.empty()) {
            _clip = std::make_shared<engine::MovieClip>(engine::frames::backAndForth(frames), 30);
            // The pivot is the picture's middle, matching the body's origin at the circle's
            // centre.
            _clip->setPivot(_clip->quadWidth() / 2, _clip->quadHeight() / 2);
            _clip->setTouchable(false);
            a_container.addChild(_clip);
            Main::juggler->add(std::weak_ptr<engine::Animatable>(_clip));
        }
    }
    sync();
}

Pumpkin::~Pumpkin() {
    if (_clip) Main::juggler->remove(_clip.get());
    // The world is held by reference, so it must still exist here and not be mid-step.
    if (pumpkinBody) _world.DestroyBody(pumpkinBody);
}

float Pumpkin::x() const { return pachinko::toUnits(pumpkinBody->GetPosition().x); }
void Pumpkin::setX(float a_stageX) {
    pumpkinBody->SetTransform(b2Vec2(pachinko::toMetres(a_stageX), pumpkinBody->GetPosition().y), 0);
    sync();
}
float Pumpkin::velocityX() const { return pachinko::toUnits(pumpkinBody->GetLinearVelocity().x); }

void Pumpkin::move() {
    auto turn = [this] {
        float v = velocityX() < 0 ? SPEED : -SPEED;
        pumpkinBody->SetLinearVelocity(b2Vec2(pachinko::toMetres(v), 0));
    };
    if (x() > _centerX + RANGE) {
        // Clamping before turning stops the next call from seeing the same overshoot and reversing
        // again.
        setX(_centerX + RANGE);
        turn();
    } else if (x() < _centerX - RANGE) {
        setX(_centerX - RANGE);
        turn();
    }
}

void Pumpkin::center() {
    pumpkinBody->SetLinearVelocity(b2Vec2_zero);
    if (!_clip) {
        // Without a picture there is nothing to tie a tween to, so the body jumps at once.
        setX(_centerX);
        return;
    }
    // The tween lives as long as the picture; the pumpkin itself outlives the picture's clock.
    float to = _centerX;
    auto tween = std::make_shared<engine::Tween>(engine::ClockTarget(_clip), 1.0,
                                                 engine::TweenOptions{.transition = "easeInOut"});
    tween->animateRaw([this](void*) { return x(); }, [this](void*, double v) { setX(static_cast<float>(v)); }, to);
    Main::juggler->add(tween);
}

void Pumpkin::sync() {
    if (!_clip) return;
    auto p = pachinko::toUnits(pumpkinBody->GetPosition());
    _clip->setPosition(p.x, p.y);
}
