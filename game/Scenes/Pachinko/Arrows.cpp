/*
 * Builds the column once, hidden and with its top arrow lit, then hands a repeating step to the
 * shared juggler, which moves the light by switching arrows' visibility. Without the texture the
 * column stays empty and no step is scheduled.
 */
#include "Arrows.h"

#include "DisplayHelper.h"
#include "Main.h"
#include "Pachinko.h"
#include "engine/assets/AssetManager.h"

Arrows::Arrows() {
    auto texture = Pachinko::assets ? Pachinko::assets->getTexture("arrow") : nullptr;
    if (texture) {
        for (int i = 0; i < _count; ++i) {
            auto arrow = std::make_shared<engine::Image>(texture);
            arrow->setPivot(arrow->quadWidth() / 2, arrow->quadHeight() / 2);
            arrow->setPosition(0, 20.0f * i);
            // Arrows shrink downwards: scale 1.7 at the top, 1.25 at i = 3 and 0.8 at i = 6.
            arrow->setScale(1.7f - 0.15f * i);
            arrow->setVisible(i == 0);
            arrow->setTouchable(false);
            addChild(arrow);
            _arrows.push_back(arrow);
        }
    }
    setVisible(false);
}

void Arrows::start() {
    setVisible(true);
    // Calling again only shows the column, since a second repeating call would double the light's
    // speed; the empty check keeps step() from indexing an empty vector.
    if (_started || _arrows.empty()) return;
    _started = true;
    auto self = shared_from_this();
    std::weak_ptr<Arrows> weak = std::static_pointer_cast<Arrows>(self);
    auto run = [weak] {
        if (auto a = weak.lock()) a->step();
    };
    run();
    Main::juggler->repeatCall(self, run, 0.05);
}

void Arrows::step() {
    _arrows[_lit]->setVisible(false);
    _lit = (_lit + 1) % _count;
    _arrows[_lit]->setVisible(true);
}
