/*
 * Makes one body and one picture per ball and reuses them for every shot: setInGame() switches the
 * body on at the foot of a lane and kicks it upwards, or switches it off and hides the picture.
 * The physics moves only the body; during play the table copies position() to the image. The
 * body's user data points back at this object, and the destructor needs the world, so the world
 * must outlive the ball.
 */
#include "Ball.h"

#include <box2d/box2d.h>

#include "Pachinko.h"
#include "PhysicsScale.h"
#include "engine/assets/AssetManager.h"
#include "sound/SoundController.h"

Ball::Ball(b2World& a_world, engine::DisplayObjectContainer& a_container) : _world(a_world) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true; // never tunnels through a pin or a wall, even at launch speed
    def.angularDamping = 1;
    def.enabled = false;
    def.position = pachinko::toMetres(engine::Point{Pachinko::tableX + LAUNCH_X, START_Y});
    _body = a_world.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = pachinko::toMetres(_size);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    // Ice: slippery and a little elastic.
    fixture.friction = 0.05f;
    fixture.restitution = 0.35f;
    fixture.density = 1;
    _body->CreateFixture(&fixture);
    b2MassData mass;
    mass.mass = MASS;
    mass.center = b2Vec2_zero;
    // Moment of inertia of a solid disc, half the mass times the radius squared. Set after
    // CreateFixture, which recomputes the mass from the density and would overwrite these values.
    mass.I = 0.5f * MASS * shape.m_radius * shape.m_radius;
    _body->SetMassData(&mass);
    _body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);

    if (auto texture = Pachinko::assets ? Pachinko::assets->getTexture("ball") : nullptr) {
        _image = std::make_shared<engine::Image>(texture);
        _image->setPivot(_image->quadWidth() / 2, _image->quadHeight() / 2);
        // Scaled to 30 units wide, the body's diameter (twice _size).
        _image->setScale(30.0f / _image->quadWidth());
        _image->setVisible(false);
        _image->setTouchable(false);
        a_container.addChild(_image);
    }
}

Ball::~Ball() {
    if (_body) _world.DestroyBody(_body);
}

void Ball::setInGame(bool a_value) {
    _inGame = a_value;
    if (_image) _image->setVisible(a_value);
    if (!a_value) {
        _body->SetEnabled(false);
        return;
    }
    // isBonus picks both the lane and the impulse, so it must be set before this call.
    float x = Pachinko::tableX + (isBonus ? BONUS_X : LAUNCH_X);
    _body->SetTransform(pachinko::toMetres(engine::Point{x, START_Y}), 0);
    // The impulse adds to the present velocity, so whatever is left from the last flight is
    // cleared first.
    _body->SetLinearVelocity(b2Vec2_zero);
    _body->SetAngularVelocity(0);
    _body->SetEnabled(true);
    restAnchor = {x, START_Y};
    restTime = 0;
    hopsInARow = 0;
    _body->SetAwake(true);
    float impulse = isBonus ? BONUS_IMPULSE : LAUNCH_IMPULSE;
    // Up is negative y. A normal shot leaves at 150000 / 100 = 1500 units/s, a bonus shot at 1005.
    _body->ApplyLinearImpulseToCenter(b2Vec2(0, -pachinko::impulseToMetres(impulse)), true);
    if (_image) _image->setPosition(x, START_Y);
    SoundController::getInstance().playSound("snd_pachinko_launch");
}

engine::Point Ball::position() const { return pachinko::toUnits(_body->GetPosition()); }
