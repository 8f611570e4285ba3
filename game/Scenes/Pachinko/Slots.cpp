/*
 * Rolls three wheels to icons that are drawn before they start to turn. build() makes the wheels
 * from the strip, start() draws a winning or losing set, and setTarget() sends the wheels off. The
 * third wheel's callback leads to done(), which compares the wheels' icons and frees the machine
 * for the next roll.
 */
#include "Slots.h"

#include "Globals.h"
#include "Main.h"
#include "Pachinko.h"
#include "Scenes/Prizes/Prizes.h"
#include "engine/assets/AssetManager.h"
#include "engine/display/Quad.h"
#include "engine/runtime/Random.h"
#include "sound/SoundController.h"

std::shared_ptr<Slots> Slots::create(std::function<void()> a_onWin) {
    auto slots = std::make_shared<Slots>(std::move(a_onWin));
    // Kept out of the constructor because setTarget() calls shared_from_this(), which needs an
    // owning shared_ptr already in place.
    slots->build();
    return slots;
}

Slots::Slots(std::function<void()> a_onWin) : _onWin(std::move(a_onWin)) {}

void Slots::build() {
    auto strip = Pachinko::assets ? Pachinko::assets->getTexture("pachinko_roll") : nullptr;
    if (!strip) return; // no strip: an empty machine that never turns
    constexpr float k = 1.2f;
    const float slant[3] = {15, 0, -15};
    for (int j = 0; j < 3; ++j) {
        float x0 = 61.0f * j, s = slant[j];
        // The outer wheels lean inwards towards their feet: wheel 2 has its top left corner at x
        // 122 and its bottom left at 107.
        _slots[j] = std::make_shared<Wheel>(x0, 0, x0 + 36 * k, 0, x0 + s, 128 * k, x0 + s + 36 * k, 128 * k, strip);
        addChild(_slots[j]);
    }
    // Only the slot window on the house front shows; the wheels run on below it, hidden.
    setMask(std::make_shared<engine::Quad>(165, 31));
    setTarget(ICON_CHERRY, ICON_ORANGE, ICON_LEMON, true);
}

void Slots::start() {
    if (_isMoving || !_slots[0]) return;
    bell();
    bool first = Globals::roundsData() && Globals::roundsData()->isFirstPachinkoRoll();
    // A first roll wins outright; otherwise the draw must exceed 0.85, about 15 rolls in 100 for
    // an even draw from 0 to 1.
    bool win = first || engine::randomUnit() > 0.85;
    if (win) {
        int icon = static_cast<int>(engine::randomUnit() * 4);
        setTarget(icon, icon, icon, false);
        return;
    }
    int a, b, c;
    // Draws again while all three match, so a losing roll can't show a win; a pair such as 1, 1, 3
    // is kept.
    do {
        a = static_cast<int>(engine::randomUnit() * 4);
        b = static_cast<int>(engine::randomUnit() * 4);
        c = static_cast<int>(engine::randomUnit() * 4);
    } while (a == b && b == c);
    setTarget(a, b, c, false);
}

void Slots::setTarget(int a, int b, int c, bool a_jump) {
    std::weak_ptr<Slots> weak = std::static_pointer_cast<Slots>(shared_from_this());
    _slots[0]->moveTo(-1, a, a_jump, 4);
    _slots[1]->moveTo(+1, b, a_jump, 2);
    // In a roll this wheel makes at least 6 * 4 = 24 steps (1.2 s) and wheel 0 at most 4 * 4 + 3 =
    // 19 (0.95 s), so it stops last and may report for all three.
    _slots[2]->moveTo(-1, c, a_jump, 6, [weak] {
        if (auto s = weak.lock()) s->done();
    });
    _isMoving = true;
}

void Slots::done() {
    _isMoving = false;
    if (_slots[0]->currentIndex == _slots[1]->currentIndex && _slots[1]->currentIndex == _slots[2]->currentIndex) {
        bell(3);
        if (_onWin) _onWin();
        ++Prizes::prizesLeft; // one more gift to pick on the prize screen
    } else {
        SoundController::getInstance().playRandomSoundFromGroup("witch", -1, true);
    }
}

void Slots::bell(int a_count) {
    SoundController::getInstance().playSound("snd_pachinko_slot", 1, 2);
    // The first ring is immediate; bell(3) adds two more after 0.25 and 0.5 s.
    for (int i = 1; i < a_count; ++i)
        Main::juggler->delayCall(
            shared_from_this(), [] { SoundController::getInstance().playSound("snd_pachinko_slot", 1, 2); }, 0.25 * i);
}
