#include "Pachinko.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Arrows.h"
#include "Background.h"
#include "Ball.h"
#include "Bat.h"
#include "CauldronBubbles.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "ImportedPolygons.h"
#include "LedCounter.h"
#include "Main.h"
#include "PhysicsScale.h"
#include "Pumpkin.h"
#include "SelfDestroyingBoom.h"
#include "Shake.h"
#include "Slots.h"
#include "TableClock.h"
#include "Window.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/Log.h"
#include "engine/display/Quad.h"
#include "engine/events/TouchEvent.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"
#include "utils/Translations.h"

namespace pachinko {

namespace {
enum class Tag : uintptr_t { None = 0, OneWay = 1, Cup = 2, SlotSensor = 3 };

// Fixture user data: a tag for the table's special parts (cups carry their index too); balls are
// known by their body's user data instead.
uintptr_t tagOf(b2Fixture* f) { return f->GetUserData().pointer; }
constexpr uintptr_t cupTag(int index) { return static_cast<uintptr_t>(Tag::Cup) | (static_cast<uintptr_t>(index) << 8); }
} // namespace

/// Records what happens inside a step (the world must not change there) and decides the one-way
/// gates, whose decision holds from a contact's first touch until the bodies separate.
class TableContacts : public b2ContactListener {
public:
    struct CupCatch {
        Ball* ball;
        int cup;
    };
    struct Hit {
        Ball* ball;
        float impulse; // stage units
    };
    std::vector<CupCatch> catches;
    std::vector<Ball*> slotLeaves;
    std::vector<Hit> hits;

    static Ball* ballOf(b2Fixture* f) { return reinterpret_cast<Ball*>(f->GetBody()->GetUserData().pointer); }

    void BeginContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        // Gates: let a body through when it meets the gate from below.
        for (int side = 0; side < 2; ++side) {
            b2Fixture* gate = side == 0 ? a : b;
            if (tagOf(gate) != static_cast<uintptr_t>(Tag::OneWay)) continue;
            b2WorldManifold m;
            c->GetWorldManifold(&m);
            float ny = side == 0 ? m.normal.y : -m.normal.y; // from the gate to the other body
            _passing[c] = ny > 0;
        }
        Ball* ballA = ballOf(a);
        Ball* ballB = ballOf(b);
        for (auto [ball, other] : {std::pair{ballA, b}, std::pair{ballB, a}}) {
            if (!ball) continue;
            uintptr_t tag = tagOf(other);
            if ((tag & 0xFF) == static_cast<uintptr_t>(Tag::Cup)) catches.push_back({ball, static_cast<int>(tag >> 8)});
            if (!other->IsSensor()) _fresh.insert(c);
        }
    }
    void EndContact(b2Contact* c) override {
        _passing.erase(c);
        _fresh.erase(c);
        for (auto [f, other] : {std::pair{c->GetFixtureA(), c->GetFixtureB()}, std::pair{c->GetFixtureB(), c->GetFixtureA()}}) {
            if (tagOf(other) == static_cast<uintptr_t>(Tag::SlotSensor))
                if (Ball* ball = ballOf(f)) slotLeaves.push_back(ball);
        }
    }
    void PreSolve(b2Contact* c, const b2Manifold*) override {
        auto it = _passing.find(c);
        if (it != _passing.end() && it->second) c->SetEnabled(false);
    }
    void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override {
        auto it = _fresh.find(c);
        if (it == _fresh.end()) return;
        _fresh.erase(it);
        float total = 0;
        for (int i = 0; i < impulse->count; ++i) total += impulse->normalImpulses[i];
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (Ball* ball = ballOf(f)) hits.push_back({ball, impulseToUnits(total)});
    }
    void clear() {
        catches.clear();
        slotLeaves.clear();
        hits.clear();
    }

private:
    std::map<b2Contact*, bool> _passing;
    std::set<b2Contact*> _fresh;
};

} // namespace pachinko
