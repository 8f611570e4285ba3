#include "InterfaceItems/ItemsLeft.h"

#include <string>

#include "DisplayHelper.h"
#include "TextfieldWithFilters.h"
#include "utils/Translations.h"

ItemsLeft::ItemsLeft() {
    const engine::TextFormat format = DisplayHelper::textFormat("OpenSans", 30, 0xFFFFFF, true);
    _caption = engine::TextField::create(150, 50, Translations::string("game_left_to_find"), format);
    _caption->setScale(2);
    _caption->setPosition((SIZE - 150 * 2) / 2, 10);
    _caption->setTouchable(false);
    addChild(_caption);

    _counter = std::make_shared<TextfieldWithFilters>(280, 250, "", "", 250, 2);
    _counter->setHAlign(engine::HAlign::Center);
    _counter->setVAlign(engine::VAlign::Bottom);
    // Two digits at full size are wider than the box and would break onto two lines (the first one
    // far above the tile): the number shrinks to fit instead.
    _counter->setAutoScale(true);
    _counter->setPosition(10, 50);
    _counter->setTouchable(false);
    addChild(_counter);
}

void ItemsLeft::update(int a_found, int a_total) { _counter->setText(std::to_string(a_total - a_found)); }
