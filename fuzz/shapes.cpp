// The table's shape file: read, built into the table's bodies and stepped with a ball falling
// through it, as the pumpkin game does.
#include "FuzzSupport.h"
#include "Scenes/Pachinko/ImportedPolygons.h"
#include "Scenes/Pachinko/PhysicsScale.h"

#include <box2d/box2d.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietScratch();
    ImportedPolygons::reset();
    if (!ImportedPolygons::load(std::string(fuzz::bytes(data, size)))) return 0;
    b2World world(b2Vec2(0, pachinko::toMetres(600.0f)));
    for (const char* set : {"table", "closed", "clips"}) {
        b2BodyDef def;
        def.type = b2_staticBody;
        ImportedPolygons::buildPolygon(world.CreateBody(&def), set);
    }
    b2BodyDef ballDef;
    ballDef.type = b2_dynamicBody;
    ballDef.bullet = true;
    ballDef.position = pachinko::toMetres(engine::Point{500, 100});
    b2Body* ball = world.CreateBody(&ballDef);
    b2CircleShape circle;
    circle.m_radius = pachinko::toMetres(15.0f);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1;
    ball->CreateFixture(&fixture);
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f, 8, 3);
    ImportedPolygons::reset();
    return 0;
}
