/*
 * Runs a paid hint as a chain of callbacks: start pays and raises the cauldron, the cauldron's
 * callback starts the sweep, and the end of the second panel's sweep leads to sweepDone. The
 * callbacks between these stages hold the starter weakly, so they do nothing once it is gone.
 * Cauldron::available is the shared flag that blocks a second hint meanwhile. The music follows
 * its own timer, independent of the sweep.
 */
#include "level/HintStarter.h"

#include "Cauldron.h"
#include "Globals.h"
#include "InterfaceItems/CauldronButton.h"
#include "Main.h"
#include "Panel.h"
#include "RoundsData.h"
#include "TouchSheet.h"
#include "sound/SoundController.h"

HintStarter::HintStarter(Level a_level) : _level(std::move(a_level)) {}

void HintStarter::setPanels(const std::shared_ptr<Panel>& a_first, const std::shared_ptr<Panel>& a_second) {
    _level.panel1 = a_first;
    _level.panel2 = a_second;
}

void HintStarter::setButton(const std::shared_ptr<CauldronButton>& a_button) { _button = a_button; }

std::function<void()> HintStarter::starter() {
    // A weak pointer, so that the tile's callback does not keep the starter alive.
    std::weak_ptr<HintStarter> weak = weak_from_this();
    return [weak] {
        if (auto self = weak.lock()) self->start();
    };
}

bool HintStarter::running() const { return !Cauldron::available; }

void HintStarter::start() {
    // Every check comes before the payment, so a press that cannot start a hint costs no cauldron.
    if (_disposed || running()) return;
    if (_level.locked && _level.locked()) return;
    RoundsData* record = Globals::roundsData();
    if (!record) return;
    if (record->cauldrons() <= 0) {
        if (auto button = _button.lock()) button->buy();
        return;
    }
    auto* scene = _level.scene;
    if (!scene) return;

    record->setCauldrons(record->cauldrons() - 1);
    if (_level.setTimeEnabled) _level.setTimeEnabled(false);
    for (const auto& weakPanel : {_level.panel1, _level.panel2})
        if (auto panel = weakPanel.lock()) panel->innerPanel()->resetZoom(1);

    std::weak_ptr<HintStarter> weak = weak_from_this();
    auto cauldron = std::make_shared<Cauldron>([weak] {
        if (auto self = weak.lock()) self->startSweep();
    });
    scene->addChild(cauldron);

    auto& sound = SoundController::getInstance();
    sound.playSound("snd_chimes");
    sound.changeSoundVolume("music", MUSIC_DIP_VOLUME, false, MUSIC_DIP_MS);
    _musicDipped = true;
    Main::juggler->delayCall(
        shared_from_this(), [this] { musicBack(); }, MUSIC_BACK_AFTER);
}

void HintStarter::startSweep() {
    if (_disposed) return;
    const std::vector<engine::ImagePtr> items =
        _level.unfoundDifferences ? _level.unfoundDifferences() : std::vector<engine::ImagePtr>{};
    auto first = _level.panel1.lock();
    auto second = _level.panel2.lock();
    // The first panel gets no callback; only the second one reports the end, so sweepDone runs
    // once per hint.
    if (first) first->paidHint(items);
    std::weak_ptr<HintStarter> weak = weak_from_this();
    auto done = [weak] {
        if (auto self = weak.lock()) self->sweepDone();
    };
    if (second)
        second->paidHint(items, done);
    else
        done();
}

void HintStarter::sweepDone() {
    if (_disposed) return;
    // A level that was won or lost during the sweep keeps its timer stopped for good.
    const bool over = _level.ended && _level.ended();
    if (!over && _level.setTimeEnabled) _level.setTimeEnabled(true);
    Cauldron::available = true;
}

void HintStarter::musicBack() {
    // The flag lets only the first caller, the delayed call or dispose, bring the music back.
    if (!_musicDipped) return;
    _musicDipped = false;
    // A level that has been won or lost fades its music out itself: raising it now would cancel
    // that fade and leave the music playing over the titles.
    if (_level.ended && _level.ended()) return;
    SoundController::getInstance().changeSoundVolume("music", 1, false, MUSIC_BACK_MS);
}

void HintStarter::dispose() {
    if (_disposed) return;
    // The music plays on after the level: never leave it at the hint's low volume.
    musicBack();
    // Set last; from here on start, startSweep and sweepDone return without touching the level.
    _disposed = true;
}
