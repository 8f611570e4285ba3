/*
 * Each press advances the stored mute state, then picture and message are both read from it.
 */
#include "InterfaceItems/Mute.h"

#include <stdexcept>

#include "DisplayHelper.h"
#include "Globals.h"
#include "Popup.h"
#include "engine/assets/AssetManager.h"
#include "sound/MuteButtonControl.h"
#include "utils/Translations.h"

Mute::Mute(bool a_hideBackground) {
    // Only the frame from the base constructor exists yet; clearing after addTileButton() would
    // remove the button too.
    if (a_hideBackground) removeChildren(0, -1, true);
    _button = addTileButton("mute_none", [this] { onPress(); });
    showState();
}

void Mute::showState() { showButtonTexture(*_button, MuteButtonControl::textureForState(Globals::muteState())); }

void Mute::onPress() {
    MuteButtonControl::muteButtonClick();
    showState();
    Popup::showMessage(Translations::string(MuteButtonControl::messageKeyForState(Globals::muteState())));
}
