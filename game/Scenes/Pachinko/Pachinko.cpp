#include "Pachinko.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "Arrows.h"
#include "Background.h"
#include "Ball.h"
#include "Bat.h"
#include "CauldronBubbles.h"
#include "DisplayHelper.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "ImportedPolygons.h"
#include "InterfaceItems/Mute.h"
#include "LedCounter.h"
#include "Main.h"
#include "PhysicsScale.h"
#include "Pumpkin.h"
#include "SelfDestroyingBoom.h"
#include "Shake.h"
#include "Slots.h"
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
constexpr uintptr_t cupTag(int index) {
    return static_cast<uintptr_t>(Tag::Cup) | (static_cast<uintptr_t>(index) << 8);
}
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
        for (auto [f, other] :
             {std::pair{c->GetFixtureA(), c->GetFixtureB()}, std::pair{c->GetFixtureB(), c->GetFixtureA()}}) {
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

using pachinko::TableContacts;
using pachinko::toMetres;
using pachinko::toUnits;

namespace {

// Everything the table cannot be drawn without; without any of them the scene goes back.
const char* const REQUIRED_TEXTURES[] = {"table_lower", "table_upper", "ball",    "button_down",  "door",
                                         "window0",     "window1",     "window2", "pachinko_roll"};
const char* const REQUIRED_FRAMES[] = {"lcd/number", "WalkingPumpkin/pumpkin", "bat/bat", "bubbles/bubbles",
                                       "boom/boom"};

constexpr float BOTTOM_Y = 820;      // below the table's bottom edge: the ball has left the table
constexpr float LAUNCH_LANE_X = 800; // right of this a ball leaving the table came out of the launch lane
constexpr double STILL_TIME = 3;     // a ball in play that has stayed this long near one point is nudged
constexpr float STILL_DISTANCE = 4;
constexpr float HOP_CLEAR_DISTANCE = 60; // a hopped ball this far from where it stuck got clear

std::shared_ptr<engine::TextField> label(const std::string& a_key, float x, float y) {
    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 14, 0x2D2D2D, true);
    auto field = std::make_shared<engine::TextField>(90, 38, Translations::string(a_key), format);
    field->setAutoScale(true);
    field->setName(a_key);
    field->setPosition(Pachinko::tableX + x, y);
    field->setTouchable(false);
    return field;
}

engine::ImagePtr tableImage(const std::string& a_texture, float x, float y) {
    auto image = std::make_shared<engine::Image>(Pachinko::assets->getTexture(a_texture));
    image->setName(a_texture);
    image->setPosition(Pachinko::tableX + x, y);
    image->setTouchable(false);
    return image;
}

b2Body* staticBody(b2World& a_world, float x, float y) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toMetres(engine::Point{Pachinko::tableX + x, y});
    return a_world.CreateBody(&def);
}

} // namespace

std::shared_ptr<Pachinko> Pachinko::create() {
    auto scene = std::make_shared<Pachinko>();
    scene->load();
    return scene;
}

Pachinko::Pachinko() {
    setName("pachinko");
    tableX = static_cast<float>(Globals::gameWidth / 2.0 - 533);
}

Pachinko::~Pachinko() {
    // The world goes last, and quietly: the bodies' owners let go of their bodies first.
    if (space) space->SetContactListener(nullptr);
    _allBalls.clear();
    _pumpkin.reset();
    space.reset();
    // A table dropped without being disposed takes its store with it.
    if (_store && assets == _store) assets.reset();
    if (_store && DisplayHelper::assetManager == _store) DisplayHelper::assetManager.reset();
}

void Pachinko::load() {
    _store = std::make_shared<engine::AssetManager>();
    assets = _store;
    DisplayHelper::assetManager = _store;
    _store->enqueue("pachinko/pachinko.xml");
    _store->enqueue("pachinko/pachinko.png");
    // The wheels wrap the icon strip, which needs power-of-two sides for that.
    _store->setForcePowerOfTwo(true);
    _store->enqueue("pachinko/pachinko_roll.png");
    _store->setForcePowerOfTwo(false);
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    _store->loadQueue([weak](double ratio) {
        auto self = weak.lock();
        if (self && ratio == 1.0 && !self->_disposed) self->setUp();
    });
    SoundController::getInstance().stopGroupSounds("all", 1);
}

void Pachinko::failLoading(const std::string& a_what) {
    _failed = true;
    engine::log("Pachinko: the table cannot be built without " + a_what);
    // Switched on the next frame, outside the loader's callback.
    Main::juggler->delayCall(
        [] {
            if (Globals::main) Globals::main->setScene(Globals::main->previousScene);
        },
        0);
}

void Pachinko::setUp() {
    for (const char* name : REQUIRED_TEXTURES)
        if (!_store->getTexture(name)) return failLoading(std::string("the picture \"") + name + "\"");
    for (const char* prefix : REQUIRED_FRAMES)
        if (_store->getTextures(prefix).empty()) return failLoading(std::string("the frames \"") + prefix + "\"");
    if (!ImportedPolygons::ensureLoaded()) return failLoading(ImportedPolygons::FILE);

    // 1. The paper behind the table (it needs the shared store's tile).
    try {
        addChild(std::make_shared<Background>(0x2A1B3D));
    } catch (const std::exception&) {}

    // 2. The world: y points down the screen, as on the stage.
    space = std::make_unique<b2World>(b2Vec2(0, toMetres(600.0f)));
    _contacts = std::make_unique<TableContacts>();
    space->SetContactListener(_contacts.get());

    // 3. The table itself.
    table = staticBody(*space, 0, 0);
    ImportedPolygons::buildPolygon(table, "table");
    _tableImage = tableImage("table_lower", 0, 0);
    addChild(_tableImage);

    // 4, 5.
    _arrowsHouse = std::make_shared<Arrows>();
    _arrowsHouse->setPosition(tableX + 535, 150);
    _arrowsHouse->setScale(0.5f);
    _arrowsHouse->setTouchable(false);
    addChild(_arrowsHouse);
    _downButton = tableImage("button_down", 922, 666);
    _downButton->setVisible(false);
    addChild(_downButton);

    // 6. The house's back wall, there until the house opens.
    houseBackside = staticBody(*space, 0, 0);
    ImportedPolygons::buildPolygon(houseBackside, "closed");

    // 7. The counters.
    auto counter = [this](float x, float y, int value) {
        auto led = LedCounter::create(2, 2);
        led->setPosition(tableX + x, y);
        led->setTouchable(false);
        led->setValue(value);
        addChild(led);
        return led;
    };
    _freeBallsLeft = counter(53, 56, 0);
    _ballsLeft = counter(935, 56, 15);
    _score = counter(935, 272, 0);

    // 8.
    _pumpkin = std::make_unique<Pumpkin>(*space, *this);

    // 9. The one-way clips at the tops of the two lanes.
    _clips = staticBody(*space, 0, 0);
    ImportedPolygons::buildPolygon(_clips, "clips");
    for (b2Fixture* f = _clips->GetFixtureList(); f; f = f->GetNext())
        f->GetUserData().pointer = static_cast<uintptr_t>(pachinko::Tag::OneWay);

    // 10. The cups at the bottoms of the cauldrons, and the arrows pointing into them.
    for (int i = 0; i < 3; ++i) {
        float x = 353 + 180.0f * i;
        _cups[i] = staticBody(*space, x, 680);
        b2CircleShape circle;
        circle.m_radius = toMetres(10.0f);
        b2FixtureDef def;
        def.shape = &circle;
        def.friction = 0.2f;
        def.userData.pointer = pachinko::cupTag(i);
        _cups[i]->CreateFixture(&def);
        _cauldronsActivated[i] = false;
        auto arrows = std::make_shared<Arrows>();
        arrows->setPosition(tableX + x, 580);
        arrows->setScale(0.25f);
        arrows->setTouchable(false);
        addChild(arrows);
        arrows->start();
        _arrowsCauldrons[i] = arrows;
    }

    // 11. The slot sensor below the house funnel.
    _slotSensor = staticBody(*space, 533, 480);
    {
        b2CircleShape circle;
        circle.m_radius = toMetres(10.0f);
        b2FixtureDef def;
        def.shape = &circle;
        def.isSensor = true;
        def.userData.pointer = static_cast<uintptr_t>(pachinko::Tag::SlotSensor);
        _slotSensor->CreateFixture(&def);
    }

    // 12. The balls, all on the pool.
    for (int i = 0; i < _maxBalls; ++i) {
        _allBalls.push_back(std::make_unique<Ball>(*space, *this));
        _balls.push_back(_allBalls.back().get());
    }

    // 13. Taps anywhere on the scene.
    addEventListener(engine::Event::TOUCH, [this](engine::Event& e) { onTouch(e); });

    // 14. The bubbles, hidden until their cauldron catches a ball.
    for (int i = 0; i < 3; ++i) {
        auto bubbles = CauldronBubbles::create();
        if (!bubbles) continue;
        bubbles->setPosition(tableX + 353 + 180.0f * i, 633);
        if (i == 1) bubbles->setScaleX(-1);
        bubbles->setVisible(false);
        bubbles->setTouchable(false);
        addChild(bubbles);
        _cauldronBubbles[i] = bubbles;
    }

    // 15. The table's front, over the balls.
    _upperLayer = tableImage("table_upper", 0, 0);
    addChild(_upperLayer);

    // 16. The slot machine.
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    _slots = Slots::create([weak] {
        if (auto self = weak.lock()) self->slotWin();
    });
    _slots->setPosition(tableX + 451, 402);
    _slots->setTouchable(false);
    addChild(_slots);

    // 17. The shutters over the slot windows and the house door.
    addChild(tableImage("window0", 451, 401));
    addChild(tableImage("window1", 511, 401));
    addChild(tableImage("window2", 569, 401));
    addChild(tableImage("door", 506, 450));

    // 18.
    SoundController::getInstance().playSound("snd_pachinko_music_1", 0);

    addLabels();
    for (int i = 0; i < 20; ++i) {
        auto bat = Bat::create();
        if (!bat) break;
        bat->setTouchable(false);
        addChild(bat);
        _batPool.push_back(bat);
    }
    back(Action([weak] {
        if (auto self = weak.lock()) self->onBackPressed();
    }));
    showIntro();
    showMute();
    placeHomeButton();
    _ready = true;
}

void Pachinko::placeHomeButton() {
    // The table fills a 4:3 screen edge to edge, and the usual top-right corner lies on the
    // "BALLS REMAINING" counter there. Stacked above the sound button, on the bare lower part of the
    // left post (or the margin beside it on wider screens), it is clear of every counter whatever the
    // screen's shape. The gap leaves the button's touch margin short of the sound button.
    const auto& home = homeButton();
    if (!home || !muteButton) return;
    const float gap = static_cast<float>(home->touchMargin());
    home->setPosition(muteButton->x() + muteButton->width() / 2, muteButton->y() - gap - home->height() / 2);
}

void Pachinko::addLabels() {
    addChild(label("pachinko_saved_balls", 48, 138));
    addChild(label("pachinko_balls_left", 932, 138));
    addChild(label("pachinko_score", 932, 354));
}

void Pachinko::showIntro() {
    auto intro = pachinko::Window::create("ptut");
    intro->addBasicTextField(Translations::string("pachinko_tutorial"), 300, -40);
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    auto start = [weak] {
        if (auto self = weak.lock()) self->start();
    };
    intro->addBasicButtons({{Translations::string("pachinko_start"), start}});
    addChild(intro);
    intro->closeOnTouch(start);
}

void Pachinko::onBackPressed() {
    _exitByBackButton = true;
    if (Globals::main) Globals::main->setScene("menu");
}

void Pachinko::start() {
    if (!_running) {
        _running = true;
        addEventListener(engine::Event::ENTER_FRAME, [this](engine::Event& e) {
            onEnterFrame(static_cast<engine::EnterFrameEvent&>(e).passedTime());
        });
    }
    _locked = false;
    _ballsLeft->flash(10);
}

void Pachinko::onTouch(engine::Event& e) {
    if (_locked) return;
    auto& touch = static_cast<engine::TouchEvent&>(e);
    if (touch.getTouch(this, engine::TouchPhase::Began)) {
        _downButton->setVisible(true);
        onLaunchBall(false);
    }
    if (touch.getTouch(this, engine::TouchPhase::Ended)) _downButton->setVisible(false);
}

void Pachinko::onLaunchBall(bool isBonus) {
    if (_balls.empty()) return;
    if (!isBonus) {
        if (_ballsLeft->value() == 0 || _timeSinceLastBall < 0.5) return;
        _timeSinceLastBall = 0;
    }
    Ball* ball = _balls.back();
    _balls.pop_back();
    ball->isBonus = isBonus;
    ball->setInGame(true);

    const engine::Point from{tableX + (isBonus ? Ball::BONUS_X : Ball::LAUNCH_X), Ball::START_Y};
    const int n = static_cast<int>(engine::randomUnit() * 3 + 2);
    for (int k = 0; k < n && !_batPool.empty(); ++k) {
        std::weak_ptr<Bat> bat = _batPool[_batIndex];
        _batIndex = (_batIndex + 1) % static_cast<int>(_batPool.size());
        Main::juggler->delayCall(
            [bat, from] {
                if (auto b = bat.lock()) b->start(from);
            },
            k * 0.1);
    }
    if (!isBonus) _ballsLeft->setValue(_ballsLeft->value() - 1);
}

void Pachinko::onEnterFrame(double a_seconds) {
    if (!space || _disposed) return;
    _timeSinceLastBall += a_seconds;
    if (!_bonusMode) _pumpkin->move();
    stepWorld(a_seconds);

    for (auto& owned : _allBalls) {
        Ball* ball = owned.get();
        if (!ball->inGame()) continue;
        engine::Point p = ball->position();
        if (p.y > BOTTOM_Y) {
            // A ball that dropped back out of the launch lane is given back before the table
            // decides whether the game is over.
            if (p.x > tableX + LAUNCH_LANE_X) _ballsLeft->setValue(_ballsLeft->value() + 1);
            removeBall(ball);
            continue;
        }
        if (ball->image()) ball->image()->setPosition(p.x, p.y);
        nudgeIfStuck(*ball, a_seconds);
    }
    _pumpkin->sync();
    // The rule of last resort: whatever way the last ball left, a table with nothing in play and
    // nothing to launch ends.
    decideEnd();
}

void Pachinko::stepWorld(double a_seconds) {
    _accumulator += a_seconds;
    int steps = 0;
    while (_accumulator >= STEP && steps < MAX_STEPS) {
        space->Step(static_cast<float>(STEP), 8, 3);
        _accumulator -= STEP;
        ++steps;
        handleContacts();
        if (_disposed) return;
    }
    // After a stall the table slows down rather than catching up all at once.
    if (steps == MAX_STEPS) _accumulator = std::min(_accumulator, STEP);
}

void Pachinko::handleContacts() {
    // Copied first: acting on a record may change the world, which records again.
    auto catches = std::move(_contacts->catches);
    auto leaves = std::move(_contacts->slotLeaves);
    auto hits = std::move(_contacts->hits);
    _contacts->clear();
    auto& sounds = SoundController::getInstance();
    for (const auto& hit : hits)
        if (hit.ball->inGame()) sounds.playSound("snd_pachinko_hit", 1, hit.impulse / 200000.0);
    for (const auto& c : catches) {
        cupBonusHandler(c.ball, c.cup);
        if (_disposed) return;
    }
    for (Ball* ball : leaves)
        if (ball->inGame() && _isHouseOpen) _slots->start();
}

void Pachinko::nudgeIfStuck(Ball& a_ball, double a_seconds) {
    engine::Point p = a_ball.position();
    float dx = p.x - a_ball.restAnchor.x, dy = p.y - a_ball.restAnchor.y;
    if (dx * dx + dy * dy > STILL_DISTANCE * STILL_DISTANCE) {
        a_ball.restAnchor = p;
        a_ball.restTime = 0;
        return;
    }
    a_ball.restTime += a_seconds;
    if (a_ball.restTime < STILL_TIME) return;
    // Hop after hop in the same place: the ball is wedged for good, and it is lifted off the table.
    const float ox = p.x - a_ball.hopOrigin.x, oy = p.y - a_ball.hopOrigin.y;
    if (a_ball.hopsInARow == 0 || !(ox * ox + oy * oy <= HOP_CLEAR_DISTANCE * HOP_CLEAR_DISTANCE)) {
        a_ball.hopOrigin = p;
        a_ball.hopsInARow = 0;
    }
    if (a_ball.hopsInARow >= MAX_HOPS) {
        engine::log("Pachinko: a ball wedged at " + std::to_string(int(p.x - tableX)) + "," + std::to_string(int(p.y)) +
                    " is taken off the table");
        removeBall(&a_ball);
        return;
    }
    ++a_ball.hopsInARow;
    // A little hop, left and right by turns, enough to tip a ball off whatever holds it.
    const float side = (a_ball.nudges++ % 2 == 0) ? 1.0f : -1.0f;
    b2Vec2 v = a_ball._body->GetLinearVelocity();
    v += b2Vec2(toMetres(60.0f * side), toMetres(-90.0f));
    a_ball._body->SetLinearVelocity(v);
    a_ball._body->SetAwake(true);
    a_ball.restAnchor = p;
    a_ball.restTime = 0;
}

void Pachinko::cupBonusHandler(Ball* a_ball, int a_cup) {
    if (!a_ball->inGame()) return;
    if (!_isHouseOpen) {
        if (!_cauldronsActivated[a_cup]) {
            _cauldronsActivated[a_cup] = true;
            if (_arrowsCauldrons[a_cup]) {
                _arrowsCauldrons[a_cup]->removeFromParent(true);
                _arrowsCauldrons[a_cup].reset();
            }
            removeNamed("window" + std::to_string(a_cup));
            addBoom(473 + 60.0f * a_cup, 419);
        }
        if (_cauldronsActivated[0] && _cauldronsActivated[1] && _cauldronsActivated[2]) openHouse();
    }
    if (!_bonusMode) ++_pendingCredits;
    removeBall(a_ball);
    if (!_bonusMode) {
        std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
        Main::juggler->delayCall(
            [weak] {
                auto self = weak.lock();
                if (!self || self->_disposed) return;
                --self->_pendingCredits;
                self->_freeBallsLeft->setValue(self->_freeBallsLeft->value() + 1);
                self->_freeBallsLeft->flash(10);
                // The last normal ball may have been this one: the table can decide now.
                self->decideEnd();
            },
            0.4);
    }
    SoundController::getInstance().playSound("snd_pachinko_bubbles");
    if (auto& bubbles = _cauldronBubbles[a_cup]; bubbles && !bubbles->visible()) {
        bubbles->setVisible(true);
        bubbles->setScaleY(0);
        Main::juggler->tween(bubbles, 2, {.transition = "easeOutElastic"})
            .animate([](CauldronBubbles& b) { return b.scaleY(); },
                     [](CauldronBubbles& b, double v) { b.setScaleY(static_cast<float>(v)); }, 1);
    }
}

void Pachinko::openHouse() {
    auto& sounds = SoundController::getInstance();
    sounds.stopSound("snd_pachinko_music_1", 1000);
    sounds.playSound("snd_pachinko_music_2", 0, -1, 1000);
    _isHouseOpen = true;
    if (houseBackside) {
        space->DestroyBody(houseBackside);
        houseBackside = nullptr;
    }
    removeNamed("door");
    addBoom(533, 470);
    Shake::start(0.5, 8);
    std::weak_ptr<Arrows> arrows = _arrowsHouse;
    Main::juggler->delayCall(
        [arrows] {
            if (auto a = arrows.lock()) a->start();
        },
        1);
    back(std::any(), {}, false);
}

void Pachinko::removeBall(Ball* a_ball) {
    if (!a_ball->inGame()) return;
    a_ball->setInGame(false);
    _balls.push_back(a_ball);
    decideEnd();
}

bool Pachinko::allBallsHome() const {
    for (const auto& ball : _allBalls)
        if (ball->inGame()) return false;
    return true;
}

// The one place that decides whether the table plays on, starts the bonus round or ends. Every way
// a ball leaves play comes here (a cup, the floor, the launch lane, a wedged ball lifted off), so do
// the saved-ball credits, and each frame asks again.
void Pachinko::decideEnd() {
    if (_gameOver || _disposed || !_running || !_ready) return;
    if (!allBallsHome()) return;
    // A ball taken out of play some other way goes back on the pool, so it can be shot again.
    if (static_cast<int>(_balls.size()) != _maxBalls) {
        _balls.clear();
        for (const auto& ball : _allBalls) _balls.push_back(ball.get());
    }
    // A saved ball still being counted decides whether there is a bonus round: wait for it.
    if (_pendingCredits > 0) return;
    if (!_bonusMode) {
        if (_ballsLeft->value() > 0) return; // the player still has balls to shoot
        if (_freeBallsLeft->value() > 0 && _isHouseOpen) {
            startBonusRound();
            return;
        }
        removeArrowsHouse();
        _gameOver = true;
        gameOver();
        return;
    }
    if (_freeBallsLeft->value() > 0) return; // the next bonus shot is at most 1.4 s away
    removeArrowsHouse();
    _gameOver = true;
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    Main::juggler->delayCall(
        [weak] {
            if (auto self = weak.lock()) self->gameOver();
        },
        1);
}

void Pachinko::startBonusRound() {
    _bonusMode = true;
    _pumpkin->center();
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    Main::juggler->repeatCall(
        [weak] {
            if (auto self = weak.lock()) self->launchBall();
        },
        1.4, 0);
}

void Pachinko::launchBall() {
    if (_disposed || _balls.empty() || _freeBallsLeft->value() <= 0) return;
    _freeBallsLeft->setValue(_freeBallsLeft->value() - 1);
    _freeBallsLeft->flash(2);
    onLaunchBall(true);
}

void Pachinko::gameOver() {
    _gameOver = true;
    _score->flash(20);
    std::weak_ptr<Pachinko> weak = std::static_pointer_cast<Pachinko>(shared_from_this());
    Main::juggler->delayCall(
        [weak] {
            if (auto self = weak.lock()) self->showGameOver();
        },
        1);
}

void Pachinko::showGameOver() {
    if (_disposed) return;
    const int score = _score->value();
    auto end = pachinko::Window::create("pend");
    end->addBasicTextField(Translations::string("pachinko_gameover"), 50, -100);
    end->addBasicTextField(Translations::string("pachinko_yourscore"), 40, -50);
    auto figure = end->addBasicTextField(std::to_string(score), 80, 20);
    figure->setFontSize(80);
    // In a face whose line is taller than its size an 80-high box would shrink the figure: the field
    // takes the height its line needs, still centred at y 20.
    figure->setAutoSize(engine::AutoSize::Vertical);
    figure->setPivot(figure->fieldWidth() / 2, figure->fieldHeight() / 2);
    if (score == 0)
        end->addBasicTextField(Translations::string("pachinko_0score"), 40, 80);
    else
        end->addBasicTextField(Translations::string("pachinko_pickprize"), 80, 100);
    addChild(end);
    _gameOverWindow = end;
    end->closeOnTouch([score] {
        if (!Globals::main) return;
        Globals::main->setScene(score == 0 ? Globals::main->previousScene : std::string("prizes"));
    });
}

void Pachinko::slotWin() {
    if (_disposed) return;
    auto boom = SelfDestroyingBoom::create(tableX + 533, 400);
    if (boom) {
        boom->setScale(5);
        boom->setTouchable(false);
        addChildAt(boom, getChildIndex(_upperLayer.get()));
    }
    _score->setValue(_score->value() + 1);
    _score->flash(10);
}

void Pachinko::removeNamed(const std::string& a_name) {
    if (auto child = getChildByName(a_name)) removeChild(child, true);
}

void Pachinko::removeArrowsHouse() {
    if (!_arrowsHouse) return;
    _arrowsHouse->removeFromParent(true);
    _arrowsHouse.reset();
}

void Pachinko::addBoom(float x, float y, float scale, int index) {
    auto boom = SelfDestroyingBoom::create(tableX + x, y);
    if (!boom) return;
    boom->setScale(scale);
    boom->setTouchable(false);
    if (index >= 0)
        addChildAt(boom, index);
    else
        addChild(boom);
}

void Pachinko::dispose() {
    if (_disposed) return;
    _disposed = true;
    std::string action;
    for (bool on : _cauldronsActivated) action += on ? "1" : "0";
    if (_exitByBackButton) action += " (player quit)";
    GoogleAnalytics::trackEvent("PachinkoEnd", action, std::to_string(_score ? _score->value() : 0));
    // The wait starts when a game was played or left; a table that could not be built used up nothing.
    if (!_failed && Globals::roundsData()) Globals::roundsData()->resetBobbin();
    SoundController::getInstance().stopGroupSounds("all", 1);

    if (space) space->SetContactListener(nullptr);
    removeChildren(0, -1, true);
    _allBalls.clear();
    _balls.clear();
    _pumpkin.reset();
    _batPool.clear();
    _slots.reset();
    _ballsLeft.reset();
    _freeBallsLeft.reset();
    _score.reset();
    _arrowsHouse.reset();
    _arrowsCauldrons = {};
    _cauldronBubbles = {};
    _downButton.reset();
    _upperLayer.reset();
    _tableImage.reset();
    _gameOverWindow.reset();
    space.reset();
    _contacts.reset();
    table = houseBackside = _clips = _slotSensor = nullptr;
    _cups = {};

    if (_store) {
        _store->purgeQueue();
        _store->purge();
    }
    if (assets == _store) assets.reset();
    if (DisplayHelper::assetManager == _store) DisplayHelper::assetManager = Globals::assets;
    _store.reset();
    LedCounter::cleanTextures();
    Bat::cleanTextures();
    CauldronBubbles::cleanTextures();
    SelfDestroyingBoom::cleanTextures();
    Scene::dispose();
}

int Pachinko::ballsLeft() const { return _ballsLeft ? _ballsLeft->value() : 15; }
int Pachinko::freeBallsLeft() const { return _freeBallsLeft ? _freeBallsLeft->value() : 0; }
int Pachinko::score() const { return _score ? _score->value() : 0; }
int Pachinko::ballsInPlay() const { return _ready ? _maxBalls - static_cast<int>(_balls.size()) : 0; }

std::vector<engine::Point> Pachinko::ballPositions() const {
    std::vector<engine::Point> out;
    for (const auto& ball : _allBalls)
        if (ball->inGame()) out.push_back(ball->position());
    return out;
}
