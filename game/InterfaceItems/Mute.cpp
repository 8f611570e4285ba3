#include "InterfaceItems/Mute.h"

#include <stdexcept>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Popup.h"
#include "engine/assets/AssetManager.h"
#include "sound/MuteButtonControl.h"
#include "utils/Translations.h"

Mute::Mute(bool a_hideBackground) {
    if (a_hideBackground) removeChildren(0, -1, true);
    DisplayHelper::SharedStoreScope shared;
    _button = std::make_shared<ImageButton>("mute_none", [this] { onPress(); });
    _button->setPivot(_button->width() / 2 + _button->bounds().x, _button->height() / 2 + _button->bounds().y);
    _button->setPosition(SIZE / 2, SIZE / 2);
    _button->setWidth(200);
    _button->setHeight(200);
    addChild(_button);
    showState();
}

void Mute::showState() {
    const std::string name = MuteButtonControl::textureForState(Globals::muteState());
    DisplayHelper::SharedStoreScope shared;
    auto texture = DisplayHelper::getTexture(name);
    if (!texture) throw std::invalid_argument("Texture cannot be null: no texture \"" + name + "\" in the shared asset store");
    _button->image->setTexture(std::move(texture));
}

void Mute::onPress() {
    MuteButtonControl::muteButtonClick();
    showState();
    Popup::showMessage(Translations::string(MuteButtonControl::messageKeyForState(Globals::muteState())));
}
